// The physics backend on Bullet 3: a discrete dynamics world with a dynamic-tree broadphase and
// the sequential impulse solver, stepped once per call with no substeps.
// Supports: boxes, spheres, capsules and convex hulls, compounds with a computed centre of mass,
// static / kinematic / dynamic bodies, triggers, the layer matrix, continuous collision, six-dof
// joints with limits and springs, spring joints, ray / sphere-sweep / sphere-overlap queries.
// Does not support: concave meshes, per-child materials (a body uses its first collider's),
// per-child layers in contact filtering (queries do honour them). Main thread only.
// The folder implements physics/PhysicsBackend.h (CreatePhysicsBackend) for every platform.
#pragma once

#include "platform/backend/bullet/BulletFilter.h"
#include "platform/backend/bullet/BulletObject.h"
#include "platform/physics/PhysicsBackend.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::bullet {

class BulletBackend final : public PhysicsBackend {
public:
    BulletBackend();
    ~BulletBackend() override;

    void SetGravity(Vector3 gravity) override;
    void SetSolverIterations(int iterations) override;
    void SetLayerMatrix(const std::uint32_t rows[32]) override;
    void Step(float seconds) override;
    void StepRaw(float seconds) override;
    void CollectContacts(std::vector<ContactPairReport>& pairs, std::vector<ContactPointReport>& points) override;

    ObjectHandle CreateObject(const ObjectDesc& desc) override;
    void RebuildObject(ObjectHandle object, const ObjectDesc& desc) override;
    void DestroyObject(ObjectHandle object) override;
    void SetPose(ObjectHandle object, Vector3 position, Quaternion rotation, PoseMode mode) override;
    void GetPose(ObjectHandle object, Vector3& position, Quaternion& rotation) const override;
    void SetLayer(ObjectHandle object, int layer) override;

    Vector3 LinearVelocity(ObjectHandle body) const override;
    Vector3 AngularVelocity(ObjectHandle body) const override;
    void SetLinearVelocity(ObjectHandle body, Vector3 velocity) override;
    void SetAngularVelocity(ObjectHandle body, Vector3 velocity) override;
    void ApplyForce(ObjectHandle body, Vector3 force, Vector3 torque) override;
    void ApplyImpulse(ObjectHandle body, Vector3 impulse, Vector3 angularImpulse) override;
    void SetMass(ObjectHandle body, float mass) override;
    void SetKinematic(ObjectHandle body, bool kinematic) override;
    void SetGravityEnabled(ObjectHandle body, bool enabled) override;
    void SetDamping(ObjectHandle body, float linear, float angular) override;
    void SetFactors(ObjectHandle body, Vector3 linear, Vector3 angular) override;
    void SetContinuous(ObjectHandle body, bool continuous) override;
    void Wake(ObjectHandle body) override;
    void Sleep(ObjectHandle body) override;
    bool IsSleeping(ObjectHandle body) const override;
    Vector3 WorldCenterOfMass(ObjectHandle body) const override;
    void Inertia(ObjectHandle body, Vector3& diagonal, Quaternion& rotation) const override;
    Vector3 ApplyInertia(ObjectHandle body, Vector3 worldVector, bool inverse) const override;

    bool ClosestPoint(const Collider* collider, Vector3 point, Vector3& closest) const override;
    void ColliderBounds(const Collider* collider, Vector3& min, Vector3& max) const override;

    JointHandle CreateJoint(const JointDesc& desc) override;
    void UpdateJointDrives(JointHandle joint, const JointDesc& desc) override;
    void DestroyJoint(JointHandle joint) override;
    void JointLoad(JointHandle joint, Vector3& force, Vector3& torque) const override;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                 QueryHit& hit) const override;
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    std::vector<QueryHit>& hits) const override;
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    QueryHit& hit) const override;
    void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                       std::vector<Collider*>& out) const override;

private:
    // A fresh library world (dispatcher, broadphase, solver) with the current settings.
    void BuildWorld();
    // The item a handle names, or null with an error naming the operation when it is gone.
    BackendObject* Live(ObjectHandle h, const char* operation) const {
        BackendObject* o = _objects.Get(h);
        if (!o) [[unlikely]] Refuse(h.slot, h.generation, "object", operation);
        return o;
    }
    BackendJoint* Live(JointHandle h, const char* operation) const {
        BackendJoint* j = _joints.Get(h);
        if (!j) [[unlikely]] Refuse(h.slot, h.generation, "joint", operation);
        return j;
    }
    [[gnu::cold]] static void Refuse(std::uint32_t slot, std::uint32_t generation, const char* kind,
                                     const char* operation);
    void SetContinuous(BackendObject* o, bool continuous);
    // The library sweeps only single convex shapes, and those as a small sphere: a fast compound
    // or thin body would pass through a limb unseen. Bodies that moved further than their
    // threshold in the step are swept with their own shapes and stopped where they first strike
    // another continuous body.
    void StopAtStrikes();
    void Release(BackendJoint* j);            // takes the constraint or action out of the world
    void BuildShapes(BackendObject* o, const ObjectDesc& desc);
    void Configure(BackendObject* o, const ObjectDesc& desc);
    void AddToWorld(BackendObject* o);
    void RemoveFromWorld(BackendObject* o);
    void Index(BackendObject* o);
    void Unindex(BackendObject* o);
    // A child's shape and world transform; false for an unknown collider.
    bool ChildOf(const Collider* c, const btCollisionShape*& shape, btTransform& world) const;
    // Finite length for a ray or sweep of maxDistance: the world's extent when unbounded.
    float Reach(Vector3 origin, float maxDistance) const;

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    BulletFilter _filter;
    btVector3 _gravity{0, -9.81f, 0};
    SlotPool<BackendObject, BackendObjectTag> _objects;
    SlotPool<BackendJoint, BackendJointTag> _joints;
    std::vector<BackendObject*> _bodies;
    std::unordered_map<const Collider*, std::pair<BackendObject*, int>> _colliderIndex;
};

} // namespace platform::bullet
