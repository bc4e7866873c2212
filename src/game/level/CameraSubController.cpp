/*
 * Copies a pose once at start. The local position is applied under this object's own parent, and
 * without a shaker the object keeps the pose it already has.
 */
#include "game/level/CameraSubController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"

using namespace platform;

REGISTER_COMPONENT(CameraSubController);

void CameraSubController::Start() {
    if (!_camShaker) return;
    Transform* rig = _camShaker->GetTransform();
    GetTransform()->SetLocalPosition(rig->LocalPosition());
    GetTransform()->SetRotation(rig->Rotation());
}

void CameraSubController::VisitFields(FieldVisitor& v) { v("_camShaker", _camShaker); }
