// Rigid body of a scene object: mass, velocity and forces, simulated by the physics world with
// every collider on its object and on descendants that have no body of their own.
// Main thread only. Forces and moves take effect at the next physics step; reads reflect the last
// step (and direct sets).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsTypes.h"

#include <string>
#include <vector>

namespace platform {


class Rigidbody : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float kilograms);               // clamped to a tiny positive value
    float Drag() const { return _drag; }         // 1/s: v *= 1 / (1 + drag * dt) each step
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    // Keeps the pose. Going kinematic stops the body; going dynamic it resumes from rest.
    void SetKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    CollisionDetectionMode CollisionDetection() const { return _collisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    Vector3 Velocity() const;                    // m/s
    void SetVelocity(Vector3 velocity);
    Vector3 AngularVelocity() const;             // rad/s, world axes
    void SetAngularVelocity(Vector3 velocity);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Pose of the body's object as the physics world has it.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports at once, without implied velocity; the Transform follows.
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    // Carried out in the next physics step: a kinematic body gets there with the implied
    // velocity (pushing what it meets); a dynamic one is placed there keeping its velocity.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Also turns the body by (position - centre of mass) x force.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes from `centre` at the collider surface point nearest to it, falling off linearly to
    // 0 at `radius` (0 = no fall-off, any distance); the direction is taken from a centre moved
    // `upwardsModifier` down. Bodies farther than `radius` are untouched.
    void AddExplosionForce(float strength, Vector3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    Vector3 WorldCenterOfMass() const;
    Vector3 InertiaTensor() const;               // principal moments, kg*m^2
    Quaternion InertiaTensorRotation() const;    // their axes, in the object's frame
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;

    void OnEnable() override;
    void OnDisable() override;

    // The world the body is in and its slot there; null and default while it is in none.
    PhysicsWorld* World() const { return _world; }
    BodyId PhysicsId() const { return _id; }
    // The world went first (engine teardown): drop the link without calling it.
    void ForgetWorld(PhysicsKey) { _world = nullptr, _id = {}; }

private:
    BodySlot* Slot() const;                      // null while not in a world
    ObjectHandle Body() const;                   // builds pending objects first; may be none

    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetection = CollisionDetectionMode::Discrete;

    PhysicsWorld* _world = nullptr;
    BodyId _id;                                  // run-time state lives in the world's slot
};

} // namespace platform
