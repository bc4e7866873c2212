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
    if (!(_mass > 0) || !std::isfinite(_mass)) return "_mass: expected a positive number of kilograms";
    if (!(_drag >= 0)) return "_drag: expected zero or more";
    if (!(_angularDrag >= 0)) return "_angularDrag: expected zero or more";
    return {};
}

void Rigidbody::OnEnable() {
    if (auto* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(this);
}

BackendObject* Rigidbody::Body() const {
    if (!_world) return nullptr;
    if (_queued || !_object) _world->Flush();
    return _object;
}

// ---- settings ------------------------------------------------------------------------------------

void Rigidbody::SetMass(float kilograms) {
    _mass = std::isfinite(kilograms) ? std::fmax(kilograms, kMinMass) : _mass;
    if (_object) _world->Backend().SetMass(_object, _mass);
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::fmax(drag, 0.0f);
    if (_object) _world->UpdateDamping(this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::fmax(drag, 0.0f);
    if (_object) _world->UpdateDamping(this);
}

void Rigidbody::SetUseGravity(bool use) {
    _useGravity = use;
    if (_object) _world->Backend().SetGravityEnabled(_object, use);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    _hasMovePosition = _hasMoveRotation = false;
    if (BackendObject* obj = Body()) {
        // Game code may have moved the Transform since the last step: keep that pose.
        Transform* t = GetTransform();
        if (_sync.Changed(t)) {
            _world->Backend().SetPose(obj, t->Position(), t->Rotation(), PoseMode::Teleport);
            _sync.Record(t);
        }
        _world->Backend().SetKinematic(obj, kinematic);
    }
    _velocity = _angularVelocity = Vector3::zero();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    _constraints = constraints;
    if (!_object) return;
    auto free = [&](RigidbodyConstraints f) { return HasConstraint(constraints, f) ? 0.0f : 1.0f; };
    _world->Backend().SetFactors(
        _object,
        {free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
         free(RigidbodyConstraints::FreezePositionZ)},
        {free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
         free(RigidbodyConstraints::FreezeRotationZ)});
}

void Rigidbody::SetCollisionDetection(CollisionDetectionMode mode) {
    _collisionDetection = mode;
    if (_object) _world->Backend().SetContinuous(_object, mode != CollisionDetectionMode::Discrete);
}

// ---- motion ----------------------------------------------------------------------------------------

Vector3 Rigidbody::Velocity() const {
    BackendObject* obj = Body();
    return obj ? _world->Backend().LinearVelocity(obj) : _velocity;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
    if (_isKinematic) return;
    if (BackendObject* obj = Body()) _world->Backend().SetLinearVelocity(obj, velocity);
    else _velocity = velocity;
}

Vector3 Rigidbody::AngularVelocity() const {
    BackendObject* obj = Body();
    return obj ? _world->Backend().AngularVelocity(obj) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
    if (_isKinematic) return;
    if (BackendObject* obj = Body()) _world->Backend().SetAngularVelocity(obj, velocity);
    else _angularVelocity = velocity;
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return Velocity() + Vector3::Cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

Vector3 Rigidbody::Position() const {
    if (BackendObject* obj = Body()) {
        Vector3 p;
        Quaternion q;
        _world->Backend().GetPose(obj, p, q);
        return p;
    }
    return GetTransform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    if (BackendObject* obj = Body()) {
        Vector3 p;
        Quaternion q;
        _world->Backend().GetPose(obj, p, q);
        return q;
    }
    return GetTransform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 position) {
    Transform* t = GetTransform();
    t->SetPosition(position);
    _hasMovePosition = false;
    if (BackendObject* obj = Body()) {
        _world->Backend().SetPose(obj, position, t->Rotation(), PoseMode::Teleport);
        _sync.Record(t);
    }
}

void Rigidbody::SetRotation(Quaternion rotation) {
    Transform* t = GetTransform();
    t->SetRotation(rotation);
    _hasMoveRotation = false;
    if (BackendObject* obj = Body()) {
        _world->Backend().SetPose(obj, t->Position(), rotation, PoseMode::Teleport);
        _sync.Record(t);
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    _hasMovePosition = true;
    _movePosition = position;
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    _hasMoveRotation = true;
    _moveRotation = rotation.Normalized();
}

// ---- forces ----------------------------------------------------------------------------------------

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: _force += force; break;
    case ForceMode::Acceleration: _acceleration += force; break;
    case ForceMode::Impulse: _impulse += force; break;
    case ForceMode::VelocityChange: _velocityChange += force; break;
    }
    _pending = true;
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(GetTransform()->TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (_isKinematic) return;
    switch (mode) {
    case ForceMode::Force: _torque += torque; break;
    case ForceMode::Acceleration: _angularAcceleration += torque; break;
    case ForceMode::Impulse: _angularImpulse += torque; break;
    case ForceMode::VelocityChange: _angularVelocityChange += torque; break;
    }
    _pending = true;
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (_isKinematic) return;
    Vector3 arm = position - WorldCenterOfMass();
    switch (mode) {
    case ForceMode::Force:
        _force += force;
        _torque += Vector3::Cross(arm, force);
        break;
    case ForceMode::Acceleration:
        _acceleration += force;
        _torque += Vector3::Cross(arm, force * _mass);
        break;
    case ForceMode::Impulse:
        _impulse += force;
        _angularImpulse += Vector3::Cross(arm, force);
        break;
    case ForceMode::VelocityChange:
        _velocityChange += force;
        _angularImpulse += Vector3::Cross(arm, force * _mass);
        break;
    }
    _pending = true;
}

void Rigidbody::AddExplosionForce(float strength, Vector3 centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (_isKinematic) return;
    // The push acts where the blast meets the body's surface; from inside, at the centre of mass.
    Vector3 at = WorldCenterOfMass();
    float nearest = 1e30f;
    for (Collider* c : _colliders) {
        Vector3 p = c->ClosestPoint(centre);
        float d = Vector3::Distance(p, centre);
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
    float scale = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = (at - (centre - Vector3(0, upwardsModifier, 0))).Normalized();
    if (dir == Vector3::zero()) dir = Vector3::up();
    AddForceAtPosition(dir * (strength * scale), at, mode);
}

// ---- mass properties and sleep ---------------------------------------------------------------------

Vector3 Rigidbody::WorldCenterOfMass() const {
    if (BackendObject* obj = Body()) return _world->Backend().WorldCenterOfMass(obj);
    return GetTransform()->Position();
}

Vector3 Rigidbody::InertiaTensor() const {
    Vector3 d{1, 1, 1};
    Quaternion q;
    if (BackendObject* obj = Body()) _world->Backend().Inertia(obj, d, q);
    return d;
}

Quaternion Rigidbody::InertiaTensorRotation() const {
    Vector3 d;
    Quaternion q;
    if (BackendObject* obj = Body()) _world->Backend().Inertia(obj, d, q);
    return q;
}

bool Rigidbody::IsSleeping() const {
    BackendObject* obj = Body();
    return obj && _world->Backend().IsSleeping(obj);
}

void Rigidbody::Sleep() {
    if (BackendObject* obj = Body()) _world->Backend().Sleep(obj);
}

void Rigidbody::WakeUp() {
    if (BackendObject* obj = Body()) _world->Backend().Wake(obj);
}

} // namespace platform
