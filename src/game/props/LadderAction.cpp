/*
 * Compares the ladder's last stored drag distance with the limit each frame and drops the doll's
 * pin weight once it is exceeded.
 */
#include "game/props/LadderAction.h"

#include "game/props/ItemController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(LadderAction);

void LadderAction::VisitFields(FieldVisitor& v) {
    v("_ragdollDriver", _ragdollDriver);
    v("_itemController", _itemController);
    v("_limitBreak", _limitBreak);
    v("_rigidbody", _rigidbody);
}

std::string LadderAction::ValidateFields() const {
    return _itemController ? std::string() : "_itemController: expected the ladder's ItemController";
}

void LadderAction::Update() {
    ItemController* prop = _itemController.Get();
    // DistanceBreak outlives the release, so the weight is set to 0 again each frame while the
    // value stays above the limit.
    if (prop && prop->DistanceBreak > _limitBreak) ActionFall();
}

void LadderAction::ActionFall() {
    if (ActiveRagdoll* driver = _ragdollDriver.Get()) driver->SetPinWeight(0);
}
