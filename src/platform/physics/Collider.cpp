/*
 * Ties a collider component to the physics world that is current when it is enabled. OnEnable
 * keeps the world and the id it hands out, setters store a value and queue that id, and OnDisable
 * gives the id back. A null _world means the collider is in no world, and the other methods test
 * for it before calling.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace platform {

void Collider::VisitFields(FieldVisitor& v) {
    v("_isTrigger", _isTrigger);
    v("_center", _center);
    v("_friction", _friction);
    v("_bounciness", _bounciness);
}

std::string Collider::ValidateFields() const {
    if (!(_friction >= 0)) return "_friction: expected zero or more";
    if (!(_bounciness >= 0 && _bounciness <= 1)) return "_bounciness: expected a value from 0 to 1";
    return {};
}

void Collider::OnEnable() {
    if (auto* w = PhysicsWorld::Current()) {
        _world = w;
        _id = w->AddCollider(this);
    }
}

void Collider::OnDisable() {
    // Covers both a collider enabled while there was no world and one whose link ForgetWorld has
    // already dropped.
    if (!_world) return;
    _world->RemoveCollider(_id);
    _world = nullptr;
    _id = {};
}

void Collider::ShapeChanged() {
    if (_world) _world->QueueCollider(_id);
}

Rigidbody* Collider::AttachedRigidbody() const {
    ColliderSlot* s = _world ? _world->ColliderState(_id) : nullptr;
    return s && s->attached ? s->attached->owner : nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void Collider::SetCenter(Vector3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetFriction(float friction) {
    // fmax returns its other argument when one is NaN, so NaN is stored as 0.
    _friction = std::fmax(friction, 0.0f);
    ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
    // Holds the value to the range ValidateFields demands: 1.4 becomes 1, and NaN becomes 0.
    _bounciness = std::fmin(std::fmax(bounciness, 0.0f), 1.0f);
    ShapeChanged();
}

Bounds Collider::GetBounds() const {
    Bounds b;
    if (!_world) {
        b.center = GetTransform()->Position();
        return b;
    }
    // Setters only queue their changes, so these must be applied first or the box would be that of
    // the old shape.
    _world->Flush();
    Vector3 lo, hi;
    _world->Backend().ColliderBounds(this, lo, hi);
    b.SetMinMax(lo, hi);
    return b;
}

Vector3 Collider::ClosestPoint(Vector3 position) const {
    if (!_world) return position;
    _world->Flush();
    Vector3 out;
    return _world->Backend().ClosestPoint(this, position, out) ? out : position;
}

} // namespace platform
