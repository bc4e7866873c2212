// The physics backend on Bullet 3: a discrete dynamics world with a dynamic-tree broadphase and
// the sequential impulse solver, stepped once per call with no substeps.
// Supports: boxes, spheres, capsules and convex hulls, compounds with a computed centre of mass,
// static / kinematic / dynamic bodies, triggers, the layer matrix, continuous collision, six-dof
// joints with limits and springs, spring joints, ray / sphere-sweep / sphere-overlap queries.
// Does not support: concave meshes, per-child materials (a body uses its first collider's),
// per-child layers in contact filtering (queries do honour them). Main thread only.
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

    BackendObject* CreateObject(const ObjectDesc& desc) override;
    void RebuildObject(BackendObject* object, const ObjectDesc& desc) override;
    void DestroyObject(BackendObject* object) override;
    void SetPose(BackendObject* object, Vector3 position, Quaternion rotation, PoseMode mode) override;
    void GetPose(const BackendObject* object, Vector3& position, Quaternion& rotation) const override;
    void SetLayer(BackendObject* object, int layer) override;

    Vector3 LinearVelocity(const BackendObject* body) const override;
    Vector3 AngularVelocity(const BackendObject* body) const override;
    void SetLinearVelocity(BackendObject* body, Vector3 velocity) override;
    void SetAngularVelocity(BackendObject* body, Vector3 velocity) override;
    void ApplyForce(BackendObject* body, Vector3 force, Vector3 torque) override;
    void ApplyImpulse(BackendObject* body, Vector3 impulse, Vector3 angularImpulse) override;
    void SetMass(BackendObject* body, float mass) override;
    void SetKinematic(BackendObject* body, bool kinematic) override;
    void SetGravityEnabled(BackendObject* body, bool enabled) override;
    void SetDamping(BackendObject* body, float linear, float angular) override;
    void SetFactors(BackendObject* body, Vector3 linear, Vector3 angular) override;
    void SetContinuous(BackendObject* body, bool continuous) override;
    void Wake(BackendObject* body) override;
    void Sleep(BackendObject* body) override;
    bool IsSleeping(const BackendObject* body) const override;
    Vector3 WorldCenterOfMass(const BackendObject* body) const override;
    void Inertia(const BackendObject* body, Vector3& diagonal, Quaternion& rotation) const override;
    Vector3 ApplyInertia(const BackendObject* body, Vector3 worldVector, bool inverse) const override;

    bool ClosestPoint(const Collider* collider, Vector3 point, Vector3& closest) const override;
    void ColliderBounds(const Collider* collider, Vector3& min, Vector3& max) const override;

    BackendJoint* CreateJoint(const JointDesc& desc) override;
    void UpdateJointDrives(BackendJoint* joint, const JointDesc& desc) override;
    void DestroyJoint(BackendJoint* joint) override;
    void JointLoad(const BackendJoint* joint, Vector3& force, Vector3& torque) const override;

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                 QueryHit& hit) const override;
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    std::vector<QueryHit>& hits) const override;
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, const QueryFilter& filter,
                    QueryHit& hit) const override;
    void OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                       std::vector<Collider*>& out) const override;

private:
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
    std::vector<BackendObject*> _objects;
    std::vector<BackendObject*> _bodies;
    std::unordered_map<const Collider*, std::pair<BackendObject*, int>> _colliderIndex;
};

} // namespace platform::bullet
