// The physics world of one Engine: builds simulation objects for active bodies, colliders and
// joints, steps once per fixed step, writes poses back to Transforms and then delivers collision,
// trigger, joint-break and particle-hit callbacks. Owned by the Engine (a module system, made
// before and destroyed after every object). Main thread only.
//
// One fixed step (after every FixedUpdate):
//  1. build what changed (new or re-shaped colliders and bodies, joints);
//  2. Transforms -> simulation: static colliders and kinematic bodies follow their Transform,
//     a dynamic body whose Transform game code moved is teleported; queued forces and moves;
//  3. one simulation step of the fixed step;
//  4. simulation -> Transforms for dynamic bodies, parents first;
//  5. joints over their break force or torque break; particle systems move and collide;
//  6. callbacks: joint breaks, trigger and collision enter/stay/exit, particle hits.
#pragma once

#include "platform/core/Engine.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBackend.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class Collider;
class Joint;
class ParticleSystem;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine, or null.
    static PhysicsWorld* Current();

    void FixedStep(float seconds) override;

    // Settings (Physics forwards here).
    Vector3 Gravity() const { return _gravity; }
    void SetGravity(Vector3 gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    int SolverIterations() const { return _solverIterations; }
    void SetSolverIterations(int iterations);
    QueryFilter Filter(std::uint32_t layerMask, QueryTriggerInteraction query) const;

    // Builds what components asked for since the last step; queries call it first.
    void Flush();
    // Moves static colliders and kinematic bodies to their Transforms now.
    void SyncTransforms();
    PhysicsBackend& Backend() { return *_backend; }
    const PhysicsBackend& Backend() const { return *_backend; }
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    int JointCount() const { return static_cast<int>(_joints.size()); }
    float LastStep() const { return _lastStep; }

    // Components register while active and hold the returned handle until they leave. A stale
    // handle is refused with an error (the slot accessors answer null).
    BodyId AddBody(Rigidbody* body);
    void RemoveBody(BodyId body);
    void QueueBody(BodyId body);
    BodySlot* Body(BodyId body) const;
    ColliderId AddCollider(Collider* collider);
    void RemoveCollider(ColliderId collider);
    void QueueCollider(ColliderId collider);
    ColliderSlot* ColliderState(ColliderId collider) const;
    JointId AddJoint(Joint* joint);
    void RemoveJoint(JointId joint);
    void QueueJoint(JointId joint);
    JointSlot* JointState(JointId joint) const;
    void AddParticleSystem(ParticleSystem* system);
    void RemoveParticleSystem(ParticleSystem* system);
    // From a particle system's step: delivered with the other callbacks, once per pair and step.
    void QueueParticleHit(ParticleSystem* system, Collider* collider);
    // Per-second drag as the simulation's per-step damping for the current fixed step.
    static float DampingFor(float drag, float step);
    void UpdateDamping(const BodySlot& body);
    // The simulation object of a body, built first when it is pending; default when there is none.
    ObjectHandle BodyObject(BodyId body);

    // The simulation step alone, without this layer's work, for benchmarks.
    void StepSimulationOnly(float seconds);

private:
    struct PairKey {
        Collider* a;
        Collider* b;
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const {
            auto x = reinterpret_cast<std::uintptr_t>(k.a), y = reinterpret_cast<std::uintptr_t>(k.b);
            return static_cast<size_t>(x * 0x9E3779B97F4A7C15ull ^ (y + (x << 6) + (x >> 2)));
        }
    };
    struct PairState {
        std::uint64_t stamp = 0;
        bool trigger = false;
        Vector3 relativeVelocity; // of a relative to b
    };
    enum class EventKind : int { Enter, Stay, Exit };
    struct PairEvent {
        EventKind kind;
        bool trigger;
        PairKey key;
        Vector3 relativeVelocity;
        Vector3 impulse;          // on a
        int firstPoint = 0, pointCount = 0;
    };
    struct PendingExit {
        Ref<Collider> gone, other;
        bool trigger;
        Vector3 relativeVelocity; // of gone relative to other
    };
    struct ParticleHit {
        ParticleSystem* system;
        Collider* collider;
    };

    void BuildCollider(ColliderSlot* c);
    void BuildBody(BodySlot* rb);
    void BuildJoint(JointSlot* j);
    void ReleaseJoint(JointSlot* j);
    void DetachCollider(ColliderSlot* c);
    void QueueBody(BodySlot* rb);
    void QueueCollider(ColliderSlot* c);
    void QueueJoint(JointSlot* j);
    BodySlot* FindBody(const Collider* c) const;
    BodySlot* SlotOf(const Rigidbody* rb) const;
    ObjectDesc DescribeBody(const BodySlot& rb) const;
    ObjectDesc DescribeOwn(const ColliderSlot& c) const;
    void PushLayerMatrix();
    void TeleportMovedColliders();
    void ApplyMoves(BodySlot& rb, PoseMode mode);
    void ClearForces(BodySlot& rb);
    void SyncBefore(float seconds);
    void SyncAfter();
    void CheckJoints();
    void ScanContacts();
    void Dispatch();
    void DispatchPair(const PairEvent& e);
    void DropPairsOf(Collider* c);
    bool Gone(const Collider* c) const;
    bool InWorld(const Collider* c) const;
    Rigidbody* AttachedOf(const Collider* c) const;
    void SortBodies();

    std::unique_ptr<PhysicsBackend> _backend;
    Vector3 _gravity{0, -9.81f, 0};
    bool _queriesHitTriggers = true;
    int _solverIterations = 10;
    std::uint32_t _layerRows[32];
    float _lastStep = 0.02f;

    SlotPool<BodySlot, BodySlot> _bodySlots;
    SlotPool<ColliderSlot, ColliderSlot> _colliderSlots;
    SlotPool<JointSlot, JointSlot> _jointSlots;
    std::vector<BodySlot*> _bodies;          // active, parents before children
    std::vector<ColliderSlot*> _colliders;   // active
    std::vector<ColliderSlot*> _ownColliders; // with an object of their own (static, triggers)
    std::vector<JointSlot*> _joints;
    std::vector<ParticleSystem*> _particleSystems;
    std::vector<ColliderSlot*> _colliderQueue;
    std::vector<BodySlot*> _bodyQueue;
    std::vector<JointSlot*> _jointQueue;
    bool _bodiesUnsorted = false;
    bool _flushing = false;

    std::unordered_map<PairKey, PairState, PairHash> _pairs;
    std::uint64_t _stamp = 0;
    std::vector<ContactPairReport> _reports;
    std::vector<ContactPointReport> _reportPoints;
    std::vector<PairEvent> _events;
    std::vector<ContactPointReport> _eventPoints; // normals from b toward a of their pair key
    std::vector<PendingExit> _pendingExits;
    std::vector<ParticleHit> _particleHits;
    std::vector<Ref<Joint>> _brokenJoints;
    std::vector<const Collider*> _removedWhileDispatching;
    bool _dispatching = false;
    Collision _scratch;                      // reused for each collision callback
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool PHYSICS_MODULE;

} // namespace platform
