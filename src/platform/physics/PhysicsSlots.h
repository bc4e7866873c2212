// What the physics world keeps for each body, collider and joint while it is in the world. The
// component holds a checked handle to its slot and reads and writes through the world; the slot
// goes when the component leaves the world, so a body that comes back starts afresh (from rest).
// Main thread only.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PoseSync.h"
#include "platform/physics/SlotPool.h"

#include <vector>

namespace platform {

class Collider;
class Joint;
class PhysicsWorld;
class Rigidbody;
class Transform;

struct BodySlot;
struct ColliderSlot;
struct JointSlot;
using BodyId = PhysicsHandle<BodySlot>;
using ColliderId = PhysicsHandle<ColliderSlot>;
using JointId = PhysicsHandle<JointSlot>;

// Lets only the physics world call the few component operations marked with it.
class PhysicsKey {
    friend class PhysicsWorld;
    PhysicsKey() {}
};

struct BodySlot {
    BodyId id;
    Rigidbody* owner = nullptr;
    Transform* transform = nullptr;              // the owner's, kept at hand for the step loops
    ObjectHandle object;                         // built at the next flush
    std::vector<ColliderSlot*> colliders;        // solid colliders in the body's compound
    PoseSync sync;
    int syncedLayer = -1;
    int depth = 0;                               // transform depth, parents are written first
    bool queued = false;                         // to be (re)built
    Vector3 velocity, angularVelocity;           // held while there is no object yet
    // Gathered until the next step.
    Vector3 force, torque;                       // N, N*m
    Vector3 acceleration, angularAcceleration;   // mass ignored
    Vector3 impulse, angularImpulse;             // N*s, N*m*s
    Vector3 velocityChange, angularVelocityChange;
    bool pending = false;
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition;
    Quaternion moveRotation;
};

struct ColliderSlot {
    ColliderId id;
    Collider* owner = nullptr;
    Transform* transform = nullptr;              // the owner's
    BodySlot* attached = nullptr;                // body whose compound holds it (solid ones)
    ObjectHandle object;                         // own object: static colliders and every trigger
    PoseSync sync;                               // own object's pose as last given to the backend
    int syncedLayer = -1;
    bool queued = false;
};

struct JointSlot {
    JointId id;
    Joint* owner = nullptr;
    JointHandle joint;
    BodySlot* builtA = nullptr;                  // bodies the built joint ties
    BodySlot* builtB = nullptr;
    bool queued = false;
    Vector3 currentForce, currentTorque;         // load over the last step
};

} // namespace platform
