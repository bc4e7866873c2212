/*
 * Knocks a doll limb away from this object at the first contact point, optionally twisted sideways
 * by a torque axis, and plays an effect facing the same way.
 */
#include "game/props/CustomForceBehavior.h"

#include "game/common/Const.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(CustomForceBehavior);

void CustomForceBehavior::VisitFields(FieldVisitor& v) {
    v("_additionForce", _additionForce);
    v("_onCollisionFx", _onCollisionFx);
}

void CustomForceBehavior::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || collision.gameObject->Layer() != LayerMask::NameToLayer(Const::LayerDoll))
        return;
    Rigidbody* limb = collision.rigidbody;
    if (!limb || collision.contacts.empty()) return;
    const Vector3 p = collision.GetContact(0).point;
    Vector3 d = p - GetTransform()->Position();
    const Vector3 torque = _additionForce.Torque;
    // Compares squared length, so an axis shorter than 0.00001 counts as no torque and the push
    // stays straight.
    if ((torque - Vector3::zero()).SqrMagnitude() >= 1e-10f) {
        const Vector3 n = d.Normalized();
        const Vector3 t = GetTransform()->TransformDirection(torque).Normalized();
        // Bends the push around the axis: n = (1,0,0) and t = (0,1,0) give (0.5,0,0.5), 45 degrees
        // off the straight line.
        d = (Vector3::Cross(n, t) + n) / 2;
    }
    const Vector3 push = d.Normalized() * _additionForce.PushForce;
    // VelocityChange ignores mass, so PushForce acts as a speed for light and heavy limbs alike.
    limb->AddForceAtPosition(push, p, ForceMode::VelocityChange);
    if (ParticleSystem* fx = _onCollisionFx.Get()) {
        Transform* t = fx->GetTransform();
        t->SetPosition(p);
        // A zero direction has no facing, so the effect keeps its old rotation.
        if (d.Normalized() != Vector3::zero()) t->SetRotation(Quaternion::LookRotation(d));
        fx->Play();
    }
}
