// The seam between the physics components and the simulation library: collision objects, joints,
// stepping, contacts and queries in engine types only. The world owns one; the library's
// implementation lives in platform/backend and is picked in CMake. Main thread only.
//
// Frames: a collision object's pose is the frame of the object it was described from (a
// Rigidbody's Transform, or a static collider's). Shapes are placed relative to it; the backend
// moves the centre of mass wherever it needs and never shows that frame.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/SlotPool.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

class Collider;
class Rigidbody;

// One collision object (a body with all its solid colliders, or one collider) and one joint, as
// the backend hands them out. A handle used after its item was destroyed is refused and reported
// (an error in the log and a neutral answer), never followed.
struct BackendObjectTag;
struct BackendJointTag;
using ObjectHandle = PhysicsHandle<BackendObjectTag>;
using JointHandle = PhysicsHandle<BackendJointTag>;

enum class BodyKind : int { Static = 0, Kinematic = 1, Dynamic = 2 };

struct ShapeDesc {
    enum class Kind : int { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f, 0.5f, 0.5f}; // box, metres (scale applied)
    float radius = 0.5f;                   // sphere and capsule, metres
    float height = 2;                      // capsule, end to end including the caps, metres
    int axis = 1;                          // capsule: 0 x, 1 y, 2 z
    std::vector<Vector3> points;           // convex hull, shape frame, scale applied
    Vector3 position;                      // shape frame relative to the object frame
    Quaternion rotation;
    Collider* collider = nullptr;
    int layer = 0;
};

struct ObjectDesc {
    BodyKind kind = BodyKind::Static;
    bool trigger = false;        // no contact response; only overlap reports
    Vector3 position;            // object frame in the world
    Quaternion rotation;
    std::vector<ShapeDesc> shapes;
    int layer = 0;
    Rigidbody* rigidbody = nullptr; // the body this object belongs to (also for a body's trigger)
    float friction = 0.6f;
    float restitution = 0;
    // Bodies only.
    float mass = 1;              // kilograms
    bool useGravity = true;
    bool continuous = false;     // swept collision for fast small bodies
    Vector3 linearFactor{1, 1, 1};
    Vector3 angularFactor{1, 1, 1};
    float linearDamping = 0;     // per-second retention loss, 0..1 (see PhysicsWorld)
    float angularDamping = 0;
};

enum class PoseMode : int {
    Teleport = 0,        // jump there, no implied velocity
    KinematicTarget = 1, // a kinematic body reaches it during the next step, pushing what it meets
};

struct JointDesc {
    enum class Kind : int { SixDof, Spring };
    Kind kind = Kind::SixDof;
    ObjectHandle bodyA;              // the joint's own body (dynamic or kinematic)
    ObjectHandle bodyB;              // connected body; null = fixed to the world
    Vector3 anchorA;                 // in A's object frame
    Quaternion frameA;               // joint axes in A's object frame
    Vector3 anchorB;                 // in B's object frame, or world when bodyB is null
    Quaternion frameB;
    bool collideConnected = false;
    // Six-dof: per axis (0..2 linear x y z, 3..5 angular x y z). lower == upper locks,
    // lower < upper limits, lower > upper frees. Angles in radians.
    float lower[6] = {0, 0, 0, 0, 0, 0};
    float upper[6] = {0, 0, 0, 0, 0, 0};
    float bounce[6] = {0, 0, 0, 0, 0, 0};
    bool drive[6] = {false, false, false, false, false, false};
    float stiffness[6] = {0, 0, 0, 0, 0, 0};
    float damping[6] = {0, 0, 0, 0, 0, 0};
    bool motor[6] = {false, false, false, false, false, false};
    float motorVelocity[6] = {0, 0, 0, 0, 0, 0};  // m/s or rad/s
    float motorForce[6] = {0, 0, 0, 0, 0, 0};     // most it pushes with, N or N*m
    Vector3 targetPosition;          // drive goal of the linear axes, joint frame, metres
    Quaternion targetRotation;       // drive goal of A relative to its start, joint frame
    // Spring: keeps the anchor distance within [minDistance, maxDistance].
    float spring = 0;                // N/m
    float damper = 0;                // N*s/m
    float minDistance = 0;
    float maxDistance = 0;
    float tolerance = 0.025f;
};

struct ContactPairReport {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;      // null for static colliders
    Rigidbody* bodyB = nullptr;
    bool trigger = false;            // either side is a trigger
    bool resting = false;            // neither side was simulated this step (asleep or static)
    Vector3 velocityA, velocityB;    // linear, before the step
    int firstPoint = 0;
    int pointCount = 0;
};

struct ContactPointReport {
    Vector3 point;                   // world, on b
    Vector3 normalOnB;               // unit, from b toward a
    float separation = 0;
    float impulse = 0;               // along the normal, N*s
};

struct QueryFilter {
    std::uint32_t layerMask = 0xffffffffu;
    bool hitTriggers = true;
};

struct QueryHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class PhysicsBackend {
public:
    virtual ~PhysicsBackend() = default;

    // World.
    virtual void SetGravity(Vector3 gravity) = 0;
    virtual void SetSolverIterations(int iterations) = 0;
    // rows[i] bit j set: layers i and j make contacts. Existing pairs are refiltered.
    virtual void SetLayerMatrix(const std::uint32_t rows[32]) = 0;
    virtual void Step(float seconds) = 0;
    virtual void CollectContacts(std::vector<ContactPairReport>& pairs,
                                 std::vector<ContactPointReport>& points) = 0;

    // Collision objects.
    virtual ObjectHandle CreateObject(const ObjectDesc& desc) = 0;
    // New shapes, kind or mass properties; keeps velocity and the joints attached to it.
    virtual void RebuildObject(ObjectHandle object, const ObjectDesc& desc) = 0;
    virtual void DestroyObject(ObjectHandle object) = 0;
    virtual void SetPose(ObjectHandle object, Vector3 position, Quaternion rotation, PoseMode mode) = 0;
    virtual void GetPose(ObjectHandle object, Vector3& position, Quaternion& rotation) const = 0;
    virtual void SetLayer(ObjectHandle object, int layer) = 0;

    // Bodies.
    virtual Vector3 LinearVelocity(ObjectHandle body) const = 0;
    virtual Vector3 AngularVelocity(ObjectHandle body) const = 0;   // rad/s
    virtual void SetLinearVelocity(ObjectHandle body, Vector3 velocity) = 0;
    virtual void SetAngularVelocity(ObjectHandle body, Vector3 velocity) = 0;
    // Forces last for the next step only; impulses act at once. Both wake the body.
    virtual void ApplyForce(ObjectHandle body, Vector3 force, Vector3 torque) = 0;
    virtual void ApplyImpulse(ObjectHandle body, Vector3 impulse, Vector3 angularImpulse) = 0;
    virtual void SetMass(ObjectHandle body, float mass) = 0;
    virtual void SetKinematic(ObjectHandle body, bool kinematic) = 0;
    virtual void SetGravityEnabled(ObjectHandle body, bool enabled) = 0;
    virtual void SetDamping(ObjectHandle body, float linear, float angular) = 0;
    virtual void SetFactors(ObjectHandle body, Vector3 linear, Vector3 angular) = 0;
    virtual void SetContinuous(ObjectHandle body, bool continuous) = 0;
    virtual void Wake(ObjectHandle body) = 0;
    virtual void Sleep(ObjectHandle body) = 0;
    virtual bool IsSleeping(ObjectHandle body) const = 0;
    virtual Vector3 WorldCenterOfMass(ObjectHandle body) const = 0;
    // Inertia tensor as principal moments (kg*m^2) and their axes in the object frame.
    virtual void Inertia(ObjectHandle body, Vector3& diagonal, Quaternion& rotation) const = 0;
    // I * v (or I^-1 * v) with the world-space inertia tensor.
    virtual Vector3 ApplyInertia(ObjectHandle body, Vector3 worldVector, bool inverse) const = 0;

    // Point of the collider's surface nearest to `point`; false when the point is inside it.
    virtual bool ClosestPoint(const Collider* collider, Vector3 point, Vector3& closest) const = 0;
    // World box of one collider, or of a whole object when collider is null.
    virtual void ColliderBounds(const Collider* collider, Vector3& min, Vector3& max) const = 0;

    // Joints.
    virtual JointHandle CreateJoint(const JointDesc& desc) = 0;
    virtual void UpdateJointDrives(JointHandle joint, const JointDesc& desc) = 0; // limits, drives
    virtual void DestroyJoint(JointHandle joint) = 0;
    // Force and torque the joint applied to its own body in the last step (N, N*m about the anchor).
    virtual void JointLoad(JointHandle joint, Vector3& force, Vector3& torque) const = 0;

    // Queries. Rays and sweeps skip colliders that contain their start.
    virtual bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                         QueryHit& hit) const = 0;
    virtual void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                            std::vector<QueryHit>& hits) const = 0;
    virtual bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                            const QueryFilter& filter, QueryHit& hit) const = 0;
    virtual void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                               std::vector<Collider*>& out) const = 0;

    // The library's own step alone, for measuring what this layer adds.
    virtual void StepRaw(float seconds) = 0;
};

// The backend picked by the build.
std::unique_ptr<PhysicsBackend> CreatePhysicsBackend();

} // namespace platform
