/*
 * Holds a body's settings and passes them, with motion requests, to the physics world it joined
 * when enabled. Settings are kept in the component's own fields and go to the simulation at once
 * only when the slot already has an object. Forces and moves instead gather in the slot until a
 * physics step, while velocity and pose reads go through Body(), which builds a pending object
 * first. Outside a world, forces, moves and velocities are dropped, and reads fall back to the
 * Transform, zero or a default.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(Rigidbody);

namespace {
constexpr float kMinMass = 1e-7f;
}

void Rigidbody::VisitFields(FieldVisitor& v) {
    v("_mass", _mass);
    v("_drag", _drag);
    v("_angularDrag", _angularDrag);
    v("_useGravity", _useGravity);
    v("_isKinematic", _isKinematic);
    v("_constraints", _constraints);
    v("_collisionDetection", _collisionDetection);
}

std::string Rigidbody::ValidateFields() const {
    // The negated test also rejects NaN, for which every ordered comparison is false.
    if (!(_mass > 0) || !std::isfinite(_mass)) return "_mass: expected a positive number of kilograms";
    if (!(_drag >= 0)) return "_drag: expected zero or more";
    if (!(_angularDrag >= 0)) return "_angularDrag: expected zero or more";
    return {};
}

void Rigidbody::OnEnable() {
    // The world is remembered, so OnDisable leaves the same one that was joined here. With no
    // running engine the body stays outside, and Slot() and Body() answer empty.
    if (auto* w = PhysicsWorld::Current()) {
        _world = w;
        _id = w->AddBody(this);
    }
}

void Rigidbody::OnDisable() {
    // Also the path after ForgetWorld, when the world has gone and must not be called.
    if (!_world) return;
    _world->RemoveBody(_id);
    _world = nullptr;
    _id = {};
}

BodySlot* Rigidbody::Slot() const { return _world ? _world->Body(_id) : nullptr; }

ObjectHandle Rigidbody::Body() const { return _world ? _world->BodyObject(_id) : ObjectHandle{}; }

// ---- settings ------------------------------------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
    // NaN and infinity leave the old mass in place; zero and negative values become kMinMass.
    _mass = std::isfinite(kilograms) ? std::fmax(kilograms, kMinMass) : _mass;
    if (BodySlot* s = Slot(); s && s->object) _world->Backend().SetMass(s->object, _mass);
}

void Rigidbody::SetDrag(float drag) {
    // fmax returns its other argument when one is NaN, so a NaN drag is stored as 0.
    _drag = std::fmax(drag, 0.0f);
    if (BodySlot* s = Slot()) _world->UpdateDamping(*s);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::fmax(drag, 0.0f);
    if (BodySlot* s = Slot()) _world->UpdateDamping(*s);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (BodySlot* s = Slot(); s && s->object) _world->Backend().SetGravityEnabled(s->object, use);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    BodySlot* s = Slot();
    if (!s) return;
    // A queued move is dropped, as it would be carried out differently in the new mode.
    s->hasMovePosition = s->hasMoveRotation = false;
    if (ObjectHandle obj = Body()) {
        // Game code may have moved the Transform since the last step: keep that pose.
        Transform* t = GetTransform();
        // The teleport comes before the mode switch, so the simulation switches at the Transform's
        // present pose. Recording it keeps the next check from taking the same move for a new one.
        if (s->sync.Changed(t)) {
            _world->Backend().SetPose(obj, t->Position(), t->Rotation(), PoseMode::Teleport);
            s->sync.Record(t);
        }
        _world->Backend().SetKinematic(obj, kinematic);
    }
    s->velocity = s->angularVelocity = Vector3::zero();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    BodySlot* s = Slot();
    if (!s || !s->object) return;
    // A factor of 0 locks an axis and 1 leaves it free: FreezePositionY alone gives position
    // factors (1, 0, 1) and rotation factors (1, 1, 1).
    auto free = [&](RigidbodyConstraints f) { return HasConstraint(constraints, f) ? 0.0f : 1.0f; };
    _world->Backend().SetFactors(
        s->object,
        {free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
         free(RigidbodyConstraints::FreezePositionZ)},
        {free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
         free(RigidbodyConstraints::FreezeRotationZ)});
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    // The backend knows only on or off here, so every mode except Discrete asks for the same
    // continuous detection.
    if (BodySlot* s = Slot(); s && s->object)
        _world->Backend().SetContinuous(s->object, mode != CollisionDetectionMode::Discrete);
}

// ---- motion ----------------------------------------------------------------------------------------

Vector3 Rigidbody::Velocity() const {
    if (ObjectHandle obj = Body()) return _world->Backend().LinearVelocity(obj);
    BodySlot* s = Slot();
    return s ? s->velocity : Vector3::zero();
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (_isKinematic) return;
    if (ObjectHandle obj = Body()) _world->Backend().SetLinearVelocity(obj, velocity);
    else if (BodySlot* s = Slot()) s->velocity = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    if (ObjectHandle obj = Body()) return _world->Backend().AngularVelocity(obj);
    BodySlot* s = Slot();
    return s ? s->angularVelocity : Vector3::zero();
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (_isKinematic) return;
    if (ObjectHandle obj = Body()) _world->Backend().SetAngularVelocity(obj, velocity);
    else if (BodySlot* s = Slot()) s->angularVelocity = velocity;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    // Adds the part due to spin, angular velocity x arm. Spinning at (0, 0, 2) rad/s, a point 1 m
    // along x from the centre of mass gains (0, 2, 0) m/s.
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vector3 Rigidbody::Position() const {
    if (ObjectHandle obj = Body()) {
        Vector3 p;
        Quaternion q;
        _world->Backend().GetPose(obj, p, q);
        return p;
    }
    return GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    if (ObjectHandle obj = Body()) {
        Vector3 p;
        Quaternion q;
        _world->Backend().GetPose(obj, p, q);
        return q;
    }
    return GetTransform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 position) {
    Transform* t = GetTransform();
    // The Transform moves even when the body is in no world.
    t->SetPosition(position);
    BodySlot* s = Slot();
    if (!s) return;
    // A MovePosition still queued would otherwise override this teleport in the next step; a
    // queued rotation is kept.
    s->hasMovePosition = false;
    if (ObjectHandle obj = Body()) {
        _world->Backend().SetPose(obj, position, t->Rotation(), PoseMode::Teleport);
        // Without this record the world would see the new Transform pose as a move by game code.
        s->sync.Record(t);
    }
}

void Rigidbody::SetRotation(Quaternion rotation) {
    Transform* t = GetTransform();
    t->SetRotation(rotation);
    BodySlot* s = Slot();
    if (!s) return;
    s->hasMoveRotation = false;
    if (ObjectHandle obj = Body()) {
        _world->Backend().SetPose(obj, t->Position(), rotation, PoseMode::Teleport);
        s->sync.Record(t);
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    if (BodySlot* s = Slot()) {
        // Only one target is held, so the last call before a step wins.
        s->hasMovePosition = true;
        s->movePosition = position;
    }
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (BodySlot* s = Slot()) {
        s->hasMoveRotation = true;
        s->moveRotation = rotation.Normalized();
    }
}

// ---- forces ----------------------------------------------------------------------------------------

// Forces on a body outside a world, or a kinematic one, are dropped.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    BodySlot* s = Slot();
    if (_isKinematic || !s) return;
    // Each mode sums into its own field, so repeated calls add up and quantities of different
    // units never mix.
    switch (mode) {
    case ForceMode::Force: s->force += force; break;
    case ForceMode::Acceleration: s->acceleration += force; break;
    case ForceMode::Impulse: s->impulse += force; break;
    case ForceMode::VelocityChange: s->velocityChange += force; break;
    }
    s->pending = true;
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    // The direction is turned to world axes now, so turning the object later does not redirect a
    // queued force.
    AddForce(GetTransform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    BodySlot* s = Slot();
    if (_isKinematic || !s) return;
    switch (mode) {
    case ForceMode::Force: s->torque += torque; break;
    case ForceMode::Acceleration: s->angularAcceleration += torque; break;
    case ForceMode::Impulse: s->angularImpulse += torque; break;
    case ForceMode::VelocityChange: s->angularVelocityChange += torque; break;
    }
    s->pending = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    BodySlot* s = Slot();
    if (_isKinematic || !s) return;
    Vector3 arm = position - WorldCenterOfMass();
    switch (mode) {
    case ForceMode::Force:
        s->force += force;
        s->torque += Vector3::Cross(arm, force);
        break;
    case ForceMode::Acceleration:
        s->acceleration += force;
        // Torque needs a real force, so the acceleration is multiplied by the mass. With mass 2,
        // arm (1, 0, 0) and acceleration (0, 3, 0), the force is (0, 6, 0) and the torque (0, 0,
        // 6).
        s->torque += Vector3::Cross(arm, force * _mass);
        break;
    case ForceMode::Impulse:
        s->impulse += force;
        s->angularImpulse += Vector3::Cross(arm, force);
        break;
    case ForceMode::VelocityChange:
        s->velocityChange += force;
        // Velocity change times mass is an impulse, so the turning part joins angularImpulse, not
        // angularVelocityChange.
        s->angularImpulse += Vector3::Cross(arm, force * _mass);
        break;
    }
    s->pending = true;
}

void Rigidbody::AddExplosionForce(float strength, Vector3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    BodySlot* s = Slot();
    if (_isKinematic || !s) return;
    // The push acts where the blast meets the body's surface; from inside, at the centre of mass.
    Vector3 at = WorldCenterOfMass();
    float nearest = 1e30f;
    // With no colliders the loop leaves the centre of mass as the point of action.
    for (ColliderSlot* c : s->colliders) {
        Vector3 p = c->owner->ClosestPoint(centre);
        float d = Vector3::Distance(p, centre);
        // A closest point equal to the blast centre means that the centre lies inside this
        // collider. Stopping here keeps a later collider from replacing the centre of mass.
        if (d <= 1e-6f) {
            at = WorldCenterOfMass();
            break;
        }
        if (d < nearest) {
            nearest = d;
            at = p;
        }
    }
    float distance = Vector3::Distance(at, centre);
    if (radius > 0 && distance > radius) return;
    // At 2 m from a blast of radius 8 the scale is 1 - 2/8 = 0.75. The early return above keeps it
    // from going negative.
    float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Only the direction uses the lowered centre; the fall-off uses the real one. With the centre
    // at the origin, the point at (3, 0, 0) and a modifier of 4, the push points along (0.6, 0.8,
    // 0).
    Vector3 dir = (at - (centre - Vector3(0, upwardsModifier, 0))).Normalized();
    // A point right on the lowered centre gives no direction, so the push goes straight up.
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForceAtPosition(dir * (strength * scale), at, mode);
}

// ---- mass properties and sleep ---------------------------------------------------------------------

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (ObjectHandle obj = Body()) return _world->Backend().WorldCenterOfMass(obj);
    // Without a simulation object, the Transform's origin stands in for the centre of mass.
    return GetTransform()->Position();
}

Vector3 Rigidbody::InertiaTensor() const {
    // These unit moments are the answer when there is no simulation object.
    Vector3 d{1, 1, 1};
    Quaternion q;
    if (ObjectHandle obj = Body()) _world->Backend().Inertia(obj, d, q);
    return d;
}

Quaternion Rigidbody::InertiaTensorRotation() const {
    Vector3 d;
    Quaternion q;
    if (ObjectHandle obj = Body()) _world->Backend().Inertia(obj, d, q);
    return q;
}

bool Rigidbody::IsSleeping() const {
    ObjectHandle obj = Body();
    // A body without an object counts as awake.
    return obj && _world->Backend().IsSleeping(obj);
}

void Rigidbody::Sleep() {
    if (ObjectHandle obj = Body()) _world->Backend().Sleep(obj);
}

void Rigidbody::WakeUp() {
    if (ObjectHandle obj = Body()) _world->Backend().Wake(obj);
}

} // namespace platform
