/*
 * Filters whatever stays in the trigger down to doll-layer objects with a rigid body and pushes
 * each toward targetPoint. Nothing is remembered between callbacks, so a limb that leaves simply
 * gets no further push.
 */
#include "game/props/GravityZone.h"

#include "game/common/Const.h"
#include "game/common/LogText.h"
#include "game/doll/AnimatorManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(GravityZone);

void GravityZone::VisitFields(FieldVisitor& v) {
    v("targetPoint", targetPoint);
    v("_forceStrenght", _forceStrenght);
    v("_radius", _radius);
    v("_animatorManager", _animatorManager);
}

void GravityZone::OnTriggerStay(Collider* other) {
    GameObject* limb = other ? other->GetGameObject() : nullptr;
    if (!limb || limb->Layer() != LayerMask::NameToLayer(Const::LayerDoll)) return;
    auto* rb = limb->GetComponent<Rigidbody>();
    Transform* target = targetPoint.Get();
    if (!rb || !target) return;
    // The target's world position is mixed with the limb's local one, so moving the limb's parent
    // alone does not change the direction.
    const Vector3 dir = (target->Position() - limb->GetTransform()->LocalPosition()).Normalized();
    // Measured after normalising, so it is 1 for any real direction: the force is _forceStrenght
    // both near and far.
    const float length = dir.Magnitude();
    Debug::Log("WInzone " + FloatText(length));
    rb->AddForce(dir * (_forceStrenght * length), ForceMode::Force);
}
