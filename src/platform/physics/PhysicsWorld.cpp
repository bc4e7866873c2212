/*
 * Keeps a backend simulation in step with the scene's bodies, colliders, joints and particle
 * systems, and turns its contacts into component callbacks. Components register and get a handle
 * to a slot; later changes only queue that slot, and Flush builds what is queued: colliders, then
 * bodies, then joints. FixedStep drives each step: it pushes Transforms and gathered forces to the
 * backend, steps it, writes poses back, checks joint loads, compares contacts with the pairs
 * already touching, simulates particles and finally calls the hooks. Hooks may add or remove
 * objects, so the dispatch code works on lists moved out of their members and tests raw collider
 * pointers against those removed meanwhile.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

// After the tweens, so values they move this frame are in the next step.
const bool PHYSICS_MODULE = EngineModule::Register(
    "physics", EnginePhase::Simulation, 10, [](Engine& e) { return std::make_unique<PhysicsWorld>(e); });

namespace {

// Looked up on every query and component hook; cleared by the world that goes away.
Engine* g_cachedEngine = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;

// A pair starts touching when its nearest point is this close (or the solver pushed on it), and
// keeps touching while any point is left (the library drops points past its 0.02 breaking distance), so resting contacts
// that hover around zero do not flicker between enter and exit.
constexpr float kEnterSeparation = 0.005f;

// Removes the first match and keeps the order of the rest. An absent x is fine, so callers need
// not know whether a slot is still queued.
template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

// Counts ancestors: a root gives 0, its direct child 1. SortBodies uses it to put parents before
// children.
int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Builds the rotation whose x axis is the joint axis and whose y axis lies as near to secondary as
// a right angle allows. For axis (1,0,0) and secondary (0,1,0), z = (0,0,1) and y = (0,1,0), which
// is no rotation. An axis that normalizes to zero becomes right.
Quaternion JointFrame(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.Normalized();
    if (x == Vector3::zero()) x = Vector3::right();
    Vector3 z = Vector3::Cross(x, secondary).Normalized();
    // A secondary that is zero or parallel to the axis gives no plane, so another helper axis is
    // taken. Up serves unless x is itself nearly vertical: for x = (0,1,0) forward is used and z
    // becomes (1,0,0).
    if (z == Vector3::zero()) {
        Vector3 other = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
        z = Vector3::Cross(x, other).Normalized();
    }
    Vector3 y = Vector3::Cross(z, x);
    return Quaternion::LookRotation(z, y);
}

// Calls hook on every enabled component of the collider's object and, when it differs, of its
// body's object. Stops once the collider is gone.
template <class Fn, class Gone>
void ForReceivers(Collider* self, Rigidbody* rb, Fn&& hook, Gone&& gone) {
    GameObject* objects[2] = {self->GetGameObject(), nullptr};
    // A body on the collider's own object adds no second entry, otherwise its components would be
    // called twice for one event.
    if (rb && rb->GetGameObject() != objects[0])
        objects[1] = rb->GetGameObject();
    for (GameObject* go : objects) {
        if (!go || !go->ActiveInHierarchy()) continue;
        // Goes by index and reads the size again on each pass, because a hook may add components
        // and move the list's storage.
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* c = go->Components()[i].get();
            if (c->IsDestroyMarked() || !c->IsActiveAndEnabled()) continue;
            CallHook(c, "a contact callback", [&] { hook(c); });
            // Asked after each hook, since the hook may have removed a collider of the event.
            // Returning also skips the body's object.
            if (gone()) return;
        }
    }
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine&) : _backend(CreatePhysicsBackend()) {
    // All bits set means every layer collides with every other until IgnoreLayerCollision clears a
    // pair.
    for (auto& row : _layerRows) row = 0xffffffffu;
    _backend->SetGravity(_gravity);
    _backend->SetSolverIterations(_solverIterations);
    _backend->SetLayerMatrix(_layerRows);
}

PhysicsWorld::~PhysicsWorld() {
    // Without this, Current() could hand out a destroyed world, even to a later engine that
    // happens to get the same address.
    if (g_cachedWorld == this) {
        g_cachedWorld = nullptr;
        g_cachedEngine = nullptr;
    }
    // Objects go before systems, so nothing should be left; never leave a component pointing here.
    for (JointSlot* j : _joints) {
        // Joints are destroyed first, while the bodies they tie still exist in the backend.
        ReleaseJoint(j);
        j->owner->ForgetWorld(PhysicsKey());
    }
    for (ColliderSlot* c : _colliders) {
        if (c->object) _backend->DestroyObject(c->object);
        c->owner->ForgetWorld(PhysicsKey());
    }
    for (BodySlot* rb : _bodies) {
        if (rb->object) _backend->DestroyObject(rb->object);
        rb->owner->ForgetWorld(PhysicsKey());
    }
    for (auto* ps : _particleSystems) ps->ForgetWorld(PhysicsKey());
}

// Returns null without a running engine. The cache counts only for the engine it was filled from,
// and a failed lookup is not stored, so a world that appears later is still found.
PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (e == g_cachedEngine && g_cachedWorld) return g_cachedWorld;
    PhysicsWorld* w = e->GetSystem<PhysicsWorld>();
    if (w) {
        g_cachedEngine = e;
        g_cachedWorld = w;
    }
    return w;
}

// ---- settings ------------------------------------------------------------------------------------

void PhysicsWorld::SetGravity(Vector3 gravity) {
    _gravity = gravity;
    _backend->SetGravity(gravity);
}

// Keeps the matrix symmetric by writing both rows: ignoring 3 and 5 clears bit 5 in row 3 and bit
// 3 in row 5. Layers outside 0..31 are refused, as they would index past the rows or shift too
// far.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int row, int bit) {
        if (ignore) _layerRows[row] &= ~(1u << bit);
        else _layerRows[row] |= 1u << bit;
    };
    set(a, b);
    set(b, a);
    PushLayerMatrix();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (_layerRows[a] & (1u << b)) == 0;
}

void PhysicsWorld::PushLayerMatrix() { _backend->SetLayerMatrix(_layerRows); }

void PhysicsWorld::SetSolverIterations(int iterations) {
    // Zero or negative counts are raised to 1 before they are stored, so the member and the
    // backend hold the same number.
    _solverIterations = std::max(1, iterations);
    _backend->SetSolverIterations(_solverIterations);
}

QueryFilter PhysicsWorld::Filter(std::uint32_t layerMask, QueryTriggerInteraction query) const {
    QueryFilter f;
    f.layerMask = layerMask;
    // Collide and Ignore override the world setting; only UseGlobal reads _queriesHitTriggers.
    f.hitTriggers = query == QueryTriggerInteraction::Collide ||
                    (query == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
    return f;
}

float PhysicsWorld::DampingFor(float drag, float step) {
    // The library keeps (1 - d)^dt of the velocity per step; drag means v /= 1 + drag * dt.
    if (drag <= 0 || step <= 0) return 0;
    // Solves keep^step = 1 / (1 + drag * step) for keep. With drag 1 and step 0.02, keep =
    // 1.02^-50, about 0.37, so the damping is about 0.63; over one step the library then keeps
    // 0.37^0.02, about 0.98, which is 1 / 1.02.
    float keep = std::pow(1.0f + drag * step, -1.0f / step);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

// The converted value depends on the step length, so SyncBefore calls this for every body when the
// length changes. A body without an object is skipped and gets its damping from DescribeBody when
// it is built.
void PhysicsWorld::UpdateDamping(const BodySlot& rb) {
    if (rb.object)
        _backend->SetDamping(rb.object, DampingFor(rb.owner->Drag(), _lastStep),
                             DampingFor(rb.owner->AngularDrag(), _lastStep));
}

// ---- registration ----------------------------------------------------------------------------------

BodySlot* PhysicsWorld::Body(BodyId id) const {
    // An empty id gives null quietly; only an id that was once set and no longer resolves is
    // logged. The collider and joint lookups below follow the same rule.
    BodySlot* s = _bodySlots.Get(id);
    if (!s && id) Debug::LogError("Physics: a body's handle outlived its place in the world");
    return s;
}

ColliderSlot* PhysicsWorld::ColliderState(ColliderId id) const {
    ColliderSlot* s = _colliderSlots.Get(id);
    if (!s && id) Debug::LogError("Physics: a collider's handle outlived its place in the world");
    return s;
}

JointSlot* PhysicsWorld::JointState(JointId id) const {
    JointSlot* s = _jointSlots.Get(id);
    if (!s && id) Debug::LogError("Physics: a joint's handle outlived its place in the world");
    return s;
}

// The quiet lookup: null for no body, for a body outside this world and for a stale handle, with
// nothing logged. The build code uses it because a missing body is an ordinary case there.
BodySlot* PhysicsWorld::SlotOf(const Rigidbody* rb) const {
    return rb && rb->World() == this ? _bodySlots.Get(rb->PhysicsId()) : nullptr;
}

ObjectHandle PhysicsWorld::BodyObject(BodyId id) {
    BodySlot* s = Body(id);
    if (!s) return {};
    // Flushes first so the caller gets an object with all queued changes in it. When called during
    // a flush, Flush returns at once and the handle may still be empty.
    if (s->queued || !s->object) Flush();
    return s->object;
}

BodyId PhysicsWorld::AddBody(Rigidbody* owner) {
    auto slot = std::make_unique<BodySlot>();
    BodySlot* rb = slot.get();
    rb->owner = owner;
    rb->transform = owner->GetTransform();
    rb->id = _bodySlots.Add(std::move(slot));
    _bodies.push_back(rb);
    _bodiesUnsorted = true;
    QueueBody(rb);
    // Colliders below may belong to it now.
    std::vector<Collider*> below;
    owner->GetGameObject()->GetComponentsInChildren<Collider>(below, false);
    for (Collider* c : below)
        if (c->World() == this)
            if (ColliderSlot* cs = _colliderSlots.Get(c->PhysicsId())) QueueCollider(cs);
    return rb->id;
}

// Undoes every link to the slot before freeing it. Joints and colliders that used the body stay in
// the world and are queued, so the next flush attaches the colliders to a body higher up or makes
// them static, and leaves the joints unbuilt until a body turns up.
void PhysicsWorld::RemoveBody(BodyId id) {
    BodySlot* rb = Body(id);
    if (!rb) return;
    for (JointSlot* j : _joints) {
        if (j->builtA != rb && j->builtB != rb) continue;
        ReleaseJoint(j);
        QueueJoint(j);
    }
    for (ColliderSlot* c : rb->colliders) {
        DropPairsOf(c->owner);
        c->attached = nullptr;
        QueueCollider(c);
    }
    rb->colliders.clear();
    // Triggers under the body have their own objects and are not in rb->colliders, but they point
    // at the slot too. Leaving attached set would dangle once the slot is removed.
    for (ColliderSlot* c : _ownColliders)
        if (c->attached == rb) {
            c->attached = nullptr;
            QueueCollider(c);
        }
    if (rb->object) _backend->DestroyObject(rb->object);
    // Flush follows the raw pointers in the queue without checks, so the slot must leave both
    // lists before it is freed.
    EraseOne(_bodyQueue, rb);
    EraseOne(_bodies, rb);
    _bodySlots.Remove(id);
}

void PhysicsWorld::QueueBody(BodyId id) {
    if (BodySlot* rb = Body(id)) QueueBody(rb);
}

void PhysicsWorld::QueueBody(BodySlot* rb) {
    // The flag keeps a slot in the queue once, so several changes before a flush cost one rebuild.
    if (rb->queued) return;
    rb->queued = true;
    _bodyQueue.push_back(rb);
}

// Only registers and queues the collider; whether it gets an object of its own or joins a body is
// settled in BuildCollider.
ColliderId PhysicsWorld::AddCollider(Collider* owner) {
    auto slot = std::make_unique<ColliderSlot>();
    ColliderSlot* c = slot.get();
    c->owner = owner;
    c->transform = owner->GetTransform();
    c->id = _colliderSlots.Add(std::move(slot));
    _colliders.push_back(c);
    QueueCollider(c);
    return c->id;
}

void PhysicsWorld::RemoveCollider(ColliderId id) {
    ColliderSlot* c = ColliderState(id);
    if (!c) return;
    Collider* owner = c->owner;
    // Comes before the slot goes, so that colliders it was touching still get their exit at the
    // next dispatch.
    DropPairsOf(owner);
    DetachCollider(c);
    EraseOne(_colliderQueue, c);
    EraseOne(_colliders, c);
    // Events being dispatched hold raw collider pointers. Listing the owner lets Gone recognise
    // them without following them.
    if (_dispatching) _removedWhileDispatching.push_back(owner);
    // Waiting particle hits hold raw pointers as well. Those already moved out by Dispatch are not
    // in this list and are caught there by Gone.
    std::erase_if(_particleHits, [owner](const ParticleHit& h) { return h.collider == owner; });
    _colliderSlots.Remove(id);
}

void PhysicsWorld::QueueCollider(ColliderId id) {
    if (ColliderSlot* c = ColliderState(id)) QueueCollider(c);
}

void PhysicsWorld::QueueCollider(ColliderSlot* c) {
    if (c->queued) return;
    c->queued = true;
    _colliderQueue.push_back(c);
}

JointId PhysicsWorld::AddJoint(Joint* owner) {
    auto slot = std::make_unique<JointSlot>();
    JointSlot* j = slot.get();
    j->owner = owner;
    j->id = _jointSlots.Add(std::move(slot));
    _joints.push_back(j);
    QueueJoint(j);
    return j->id;
}

void PhysicsWorld::RemoveJoint(JointId id) {
    JointSlot* j = JointState(id);
    if (!j) return;
    ReleaseJoint(j);
    EraseOne(_jointQueue, j);
    EraseOne(_joints, j);
    _jointSlots.Remove(id);
}

void PhysicsWorld::QueueJoint(JointId id) {
    if (JointSlot* j = JointState(id)) QueueJoint(j);
}

void PhysicsWorld::QueueJoint(JointSlot* j) {
    if (j->queued) return;
    j->queued = true;
    _jointQueue.push_back(j);
}

// Destroys the backend joint but keeps the slot registered, so the joint can be queued and built
// again. A second call finds an empty handle and changes nothing.
void PhysicsWorld::ReleaseJoint(JointSlot* j) {
    if (j->joint) _backend->DestroyJoint(j->joint);
    j->joint = {};
    j->builtA = j->builtB = nullptr;
}

void PhysicsWorld::AddParticleSystem(ParticleSystem* ps) { _particleSystems.push_back(ps); }

void PhysicsWorld::RemoveParticleSystem(ParticleSystem* ps) {
    EraseOne(_particleSystems, ps);
    // Hits that still wait would otherwise point at a system that has left.
    std::erase_if(_particleHits, [ps](const ParticleHit& h) { return h.system == ps; });
}

// A pair that is already waiting is not added again. Dispatch empties the list, so the same pair
// can be reported anew in the next step.
void PhysicsWorld::QueueParticleHit(ParticleSystem* ps, Collider* c) {
    for (auto& h : _particleHits)
        if (h.system == ps && h.collider == c) return;
    _particleHits.push_back({ps, c});
}

// ---- building ----------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    // A call made while building, for example through BodyObject, must not start a second pass
    // over half-built slots. The running loop picks up whatever was queued meanwhile.
    if (_flushing) return;
    _flushing = true;
    // Queued slots are taken out of their queue before they go, so every entry here is live.
    while (!_colliderQueue.empty() || !_bodyQueue.empty() || !_jointQueue.empty()) {
        // Colliders go first because building them fills the bodies' collider lists, which
        // DescribeBody reads. The queue is moved out since building may queue more; the outer loop
        // runs until all three queues are empty.
        auto colliders = std::move(_colliderQueue);
        _colliderQueue.clear();
        for (ColliderSlot* c : colliders) {
            // Cleared before the build, so a change made during it can queue the slot again.
            c->queued = false;
            BuildCollider(c);
        }
        auto bodies = std::move(_bodyQueue);
        _bodyQueue.clear();
        for (BodySlot* rb : bodies) {
            rb->queued = false;
            BuildBody(rb);
        }
        if (!_colliderQueue.empty() || !_bodyQueue.empty()) continue; // joints once bodies settle
        auto joints = std::move(_jointQueue);
        _jointQueue.clear();
        for (JointSlot* j : joints) {
            j->queued = false;
            BuildJoint(j);
        }
    }
    _flushing = false;
}

// Walks up from the collider's own object and takes the nearest Rigidbody registered in this
// world. One that is not registered is passed over, and the search goes on above it.
BodySlot* PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = c->GetTransform(); t; t = t->Parent())
        if (BodySlot* rb = SlotOf(t->GetGameObject()->GetComponent<Rigidbody>())) return rb;
    return nullptr;
}

// Takes the collider out of the backend in either of its two forms. One with its own object
// (static or trigger) loses it at once; a solid one in a body's compound leaves the list, and the
// body is queued so that its shapes are made again without it.
void PhysicsWorld::DetachCollider(ColliderSlot* c) {
    if (c->object) {
        _backend->DestroyObject(c->object);
        c->object = {};
        EraseOne(_ownColliders, c);
    } else if (BodySlot* rb = c->attached) {
        EraseOne(rb->colliders, c);
        QueueBody(rb);
    }
    c->attached = nullptr;
}

void PhysicsWorld::BuildCollider(ColliderSlot* c) {
    Collider* owner = c->owner;
    // Both old values are read before DetachCollider clears them.
    BodySlot* before = c->attached;
    bool wasOwn = static_cast<bool>(c->object);
    DetachCollider(c);
    BodySlot* rb = FindBody(owner);
    // Touching pairs end only when the collider changes body or switches between its own object
    // and a compound. A mere change of shape keeps them, so it raises no false exit and enter.
    if (before != rb || wasOwn != (!rb || owner->IsTrigger())) DropPairsOf(owner);
    c->attached = rb;
    // Solid colliders under a body get no object here; BuildBody makes them part of the body's
    // compound later in the same flush.
    if (rb && !owner->IsTrigger()) {
        rb->colliders.push_back(c);
        QueueBody(rb);
        return;
    }
    ObjectDesc d = DescribeOwn(*c);
    // Without a usable shape the collider stays registered but has no object until it is queued
    // and built again.
    if (d.shapes.empty()) return;
    c->object = _backend->CreateObject(d);
    _ownColliders.push_back(c);
    // Records the pose just given to the backend, so TeleportMovedColliders reacts only to later
    // moves.
    c->sync.Record(c->transform);
    c->syncedLayer = owner->GetGameObject()->Layer();
}

ObjectDesc PhysicsWorld::DescribeOwn(const ColliderSlot& slot) const {
    ObjectDesc d;
    Collider* c = slot.owner;
    Transform* t = c->GetTransform();
    // An attached collider that gets here is a trigger under a body. It moves with that body, so
    // it is kinematic rather than static.
    d.kind = slot.attached ? BodyKind::Kinematic : BodyKind::Static;
    d.trigger = c->IsTrigger();
    d.position = t->Position();
    d.rotation = t->Rotation();
    d.layer = c->GetGameObject()->Layer();
    d.rigidbody = slot.attached ? slot.attached->owner : nullptr;
    d.friction = c->Friction();
    d.restitution = c->Bounciness();
    ShapeDesc s;
    if (c->DescribeShape(s, t->LossyScale())) {
        s.collider = c;
        s.layer = d.layer;
        d.shapes.push_back(std::move(s));
    }
    return d;
}

// Describes the body and all its solid colliders as one object. Colliders whose shape cannot be
// described are left out, and a body with no shapes at all still gets an object.
ObjectDesc PhysicsWorld::DescribeBody(const BodySlot& slot) const {
    ObjectDesc d;
    Rigidbody* rb = slot.owner;
    Transform* t = rb->GetTransform();
    d.kind = rb->IsKinematic() ? BodyKind::Kinematic : BodyKind::Dynamic;
    d.position = t->Position();
    d.rotation = t->Rotation();
    d.layer = rb->GetGameObject()->Layer();
    d.rigidbody = rb;
    d.mass = rb->Mass();
    d.useGravity = rb->UseGravity();
    d.continuous = rb->CollisionDetection() != CollisionDetectionMode::Discrete;
    const RigidbodyConstraints constraints = rb->Constraints();
    // Turns a constraint into a motion factor, 0 for frozen and 1 for free: FreezePositionY alone
    // gives the linear factor (1, 0, 1).
    auto free = [&](RigidbodyConstraints f) { return HasConstraint(constraints, f) ? 0.0f : 1.0f; };
    d.linearFactor = {free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                      free(RigidbodyConstraints::FreezePositionZ)};
    d.angularFactor = {free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                       free(RigidbodyConstraints::FreezeRotationZ)};
    d.linearDamping = DampingFor(rb->Drag(), _lastStep);
    d.angularDamping = DampingFor(rb->AngularDrag(), _lastStep);
    Quaternion inv = Quaternion::Inverse(d.rotation);
    for (ColliderSlot* cs : slot.colliders) {
        Collider* c = cs->owner;
        Transform* ct = c->GetTransform();
        ShapeDesc s;
        if (!c->DescribeShape(s, ct->LossyScale())) continue;
        // Takes the shape through world space into the body's frame, so scaled or rotated parents
        // in between are accounted for. With an unrotated body at (0,5,0) and a child collider at
        // (0,7,0) without offset, the shape lands at (0,2,0).
        Vector3 worldPos = ct->Position() + ct->Rotation() * s.position;
        Quaternion worldRot = ct->Rotation() * s.rotation;
        s.position = inv * (worldPos - d.position);
        s.rotation = inv * worldRot;
        s.collider = c;
        s.layer = c->GetGameObject()->Layer();
        // The object carries one friction and one restitution, taken from the first collider that
        // has a shape. With frictions 0.2 and 0.9 in that order, the whole body uses 0.2.
        if (d.shapes.empty()) {
            d.friction = c->Friction();
            d.restitution = c->Bounciness();
        }
        d.shapes.push_back(std::move(s));
    }
    return d;
}

void PhysicsWorld::BuildBody(BodySlot* rb) {
    ObjectDesc d = DescribeBody(*rb);
    if (!rb->object) {
        rb->object = _backend->CreateObject(d);
        // Velocities set while there was no object are handed over now. RebuildObject keeps the
        // velocity itself, so the other branch does not need this.
        if (!rb->owner->IsKinematic()) {
            _backend->SetLinearVelocity(rb->object, rb->velocity);
            _backend->SetAngularVelocity(rb->object, rb->angularVelocity);
        }
    } else {
        _backend->RebuildObject(rb->object, d);
    }
    rb->sync.Record(rb->transform);
    rb->syncedLayer = d.layer;
    // Joint frames sit on the centre of mass, which the new shapes may have moved.
    for (JointSlot* j : _joints)
        if (j->builtA == rb || j->builtB == rb || (!j->joint && !j->owner->IsBroken())) QueueJoint(j);
}

// Replaces any joint built before. Returning early is not final: BuildBody queues every unbuilt,
// unbroken joint again, so one that waits for a body gets another try when a body is built.
void PhysicsWorld::BuildJoint(JointSlot* slot) {
    ReleaseJoint(slot);
    Joint* j = slot->owner;
    if (j->IsBroken()) return;
    BodySlot* a = SlotOf(j->GetComponent<Rigidbody>());
    if (!a || !a->object) return; // built when the body is
    Rigidbody* connected = j->ConnectedBody();
    BodySlot* b = SlotOf(connected);
    // Only a joint connected to its own body stops here; a world joint has a null b, while a is
    // never null at this point.
    if (b == a) return;
    if (connected && (!b || !b->object)) return; // waits for the connected body
    JointDesc d;
    j->Describe(d);
    Transform* ta = a->transform;
    Quaternion frameA = JointFrame(j->Axis(), j->SecondaryAxis());
    d.bodyA = a->object;
    // The backend's frames carry no scale, so it is worked into the anchor: (0,1,0) on an object
    // of scale 2 becomes (0,2,0).
    d.anchorA = Vector3::Scale(j->Anchor(), ta->LossyScale());
    d.frameA = frameA;
    // The rest pose is taken from the current Transforms only while none is configured. Taking it
    // again at each rebuild would make whatever pose the bodies had reached the new rest.
    if (!j->RestConfigured()) {
        Vector3 worldAnchor = ta->TransformPoint(j->Anchor());
        Quaternion worldFrame = ta->Rotation() * frameA;
        Vector3 anchor = j->ConnectedAnchor();
        if (b) {
            Transform* tb = b->transform;
            if (j->AutoConfigureConnectedAnchor()) anchor = tb->InverseTransformPoint(worldAnchor);
            // Expresses the joint axes as seen from the connected body, so both sides start out
            // aligned in the current pose.
            j->SetRest(PhysicsKey(), anchor, Quaternion::Inverse(tb->Rotation()) * worldFrame);
        } else {
            if (j->AutoConfigureConnectedAnchor()) anchor = worldAnchor;
            j->SetRest(PhysicsKey(), anchor, worldFrame);
        }
    }
    if (b) {
        d.bodyB = b->object;
        // The stored anchor is in the connected body's local units. With scale 2, a point 4 m away
        // is stored as 2 and comes back to 4 here.
        d.anchorB = Vector3::Scale(j->ConnectedAnchor(), b->transform->LossyScale());
    } else {
        d.anchorB = j->ConnectedAnchor();
    }
    d.frameB = j->ConnectedFrame();
    d.collideConnected = j->EnableCollision();
    slot->joint = _backend->CreateJoint(d);
    slot->builtA = a;
    slot->builtB = b;
}

// ---- stepping ------------------------------------------------------------------------------------------

void PhysicsWorld::SortBodies() {
    bool sorted = true;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i]->depth = DepthOf(_bodies[i]->transform);
        if (i > 0 && _bodies[i]->depth < _bodies[i - 1]->depth) sorted = false;
    }
    if (!sorted)
        std::stable_sort(_bodies.begin(), _bodies.end(),
                         [](const BodySlot* x, const BodySlot* y) { return x->depth < y->depth; });
    _bodiesUnsorted = false;
}

void PhysicsWorld::TeleportMovedColliders() {
    for (ColliderSlot* c : _ownColliders) {
        Transform* t = c->transform;
        if (!c->sync.Changed(t)) continue;
        _backend->SetPose(c->object, t->Position(), t->Rotation(), PoseMode::Teleport);
        c->sync.Record(t);
    }
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    TeleportMovedColliders();
    for (BodySlot* rb : _bodies) {
        // Dynamic bodies are left out; SyncBefore picks up their moved Transforms at the next
        // step.
        if (!rb->object || !rb->owner->IsKinematic()) continue;
        Transform* t = rb->transform;
        if (!rb->sync.Changed(t)) continue;
        _backend->SetPose(rb->object, t->Position(), t->Rotation(), PoseMode::Teleport);
        // The recorded pose counts as delivered, so the next step does not also sweep the body
        // there.
        rb->sync.Record(t);
    }
}

// Fills the part that was not asked for from the backend's current pose, so a pure rotation keeps
// the position. The flags stay set, because SyncAfter needs them to know that the pose has to be
// written back.
void PhysicsWorld::ApplyMoves(BodySlot& rb, PoseMode mode) {
    Vector3 p;
    Quaternion q;
    _backend->GetPose(rb.object, p, q);
    if (rb.hasMovePosition) p = rb.movePosition;
    if (rb.hasMoveRotation) q = rb.moveRotation;
    _backend->SetPose(rb.object, p, q, mode);
}

void PhysicsWorld::ClearForces(BodySlot& rb) {
    rb.pending = false;
    rb.force = rb.torque = rb.acceleration = rb.angularAcceleration = Vector3::zero();
    rb.impulse = rb.angularImpulse = rb.velocityChange = rb.angularVelocityChange = Vector3::zero();
}

void PhysicsWorld::SyncBefore(float seconds) {
    // Damping is converted for one step length, so a new length makes every body's value wrong
    // until it is updated.
    if (seconds != _lastStep) {
        _lastStep = seconds;
        for (BodySlot* rb : _bodies) UpdateDamping(*rb);
    }
    // A layer change needs new pairs, which only a rebuild makes.
    for (BodySlot* rb : _bodies)
        if (rb->object && rb->owner->GetGameObject()->Layer() != rb->syncedLayer) QueueBody(rb);
    // Only queues here; rebuilding inside the loop would change _ownColliders while it is being
    // walked.
    for (ColliderSlot* c : _ownColliders)
        if (c->owner->GetGameObject()->Layer() != c->syncedLayer) QueueCollider(c);
    Flush();
    SortBodies();

    TeleportMovedColliders();
    for (BodySlot* rb : _bodies) {
        ObjectHandle obj = rb->object;
        if (!obj) continue;
        Transform* t = rb->transform;
        const bool moving = rb->hasMovePosition || rb->hasMoveRotation;
        if (rb->owner->IsKinematic()) {
            // A requested move wins over a changed Transform. SyncAfter then writes the reached
            // pose to the Transform and records it.
            if (moving) {
                ApplyMoves(*rb, PoseMode::KinematicTarget);
            } else if (rb->sync.Changed(t)) {
                // Moved by game code or animation: it sweeps there, pushing what it meets.
                _backend->SetPose(obj, t->Position(), t->Rotation(), PoseMode::KinematicTarget);
                rb->sync.Record(t);
            }
            // Forces do not act on kinematic bodies. Left in place, they would pile up and strike
            // at once if the body later became dynamic.
            ClearForces(*rb);
            continue;
        }
        if (rb->sync.Changed(t)) {
            _backend->SetPose(obj, t->Position(), t->Rotation(), PoseMode::Teleport);
            rb->sync.Record(t);
        }
        // Runs after the Transform has been pushed, so a move that sets only the position keeps a
        // rotation just set by game code.
        if (moving) ApplyMoves(*rb, PoseMode::Teleport);
        if (rb->pending) {
            const float m = rb->owner->Mass();
            // Accelerations ignore mass, so they are multiplied by it to cancel the later
            // division: 5 m/s^2 on 2 kg is 10 N, which over 0.02 s gives 0.1 m/s, the same as 5 *
            // 0.02. Angular ones go through the inertia tensor instead.
            Vector3 force = rb->force + rb->acceleration * m;
            Vector3 torque = rb->torque + _backend->ApplyInertia(obj, rb->angularAcceleration, false);
            // Applying a force wakes the body, so a sum that cancels to zero is not sent and a
            // sleeper stays asleep.
            if (force != Vector3::zero() || torque != Vector3::zero()) _backend->ApplyForce(obj, force, torque);
            // A velocity change becomes an impulse by the same trick: 3 m/s on 2 kg is 6 N*s,
            // which the solver divides back to 3 m/s.
            Vector3 impulse = rb->impulse + rb->velocityChange * m;
            Vector3 angular = rb->angularImpulse + _backend->ApplyInertia(obj, rb->angularVelocityChange, false);
            if (impulse != Vector3::zero() || angular != Vector3::zero()) _backend->ApplyImpulse(obj, impulse, angular);
            ClearForces(*rb);
        }
    }
}

void PhysicsWorld::SyncAfter() {
    for (BodySlot* rb : _bodies) {
        ObjectHandle obj = rb->object;
        if (!obj) continue;
        const bool moved = rb->hasMovePosition || rb->hasMoveRotation;
        rb->hasMovePosition = rb->hasMoveRotation = false;
        // Kinematic and sleeping bodies have nothing new to read, unless a move was requested for
        // this step.
        if (!moved && (rb->owner->IsKinematic() || _backend->IsSleeping(obj))) continue;
        Vector3 p;
        Quaternion q;
        _backend->GetPose(obj, p, q);
        Transform* t = rb->transform;
        // Without a parent, local and world pose are the same, so the values can be set directly.
        if (!t->Parent()) {
            t->SetLocalPosition(p);
            t->SetLocalRotation(q);
        } else {
            t->SetPosition(p);
            t->SetRotation(q);
        }
        // Without this, the next SyncBefore would take the world's own write for a move by game
        // code and teleport the body.
        rb->sync.Record(t);
    }
}

void PhysicsWorld::CheckJoints() {
    for (JointSlot* j : _joints) {
        if (!j->joint) continue;
        _backend->JointLoad(j->joint, j->currentForce, j->currentTorque);
        Joint* owner = j->owner;
        // The joint holds while both loads are below their limits; reaching either one breaks it,
        // and an infinite limit is out of reach for a finite load.
        if (j->currentForce.Magnitude() < owner->BreakForce() && j->currentTorque.Magnitude() < owner->BreakTorque())
            continue;
        ReleaseJoint(j);
        owner->MarkBroken(PhysicsKey());
        // The joint stops acting now, but its callback and destruction wait for Dispatch. A
        // checked reference is kept because the joint may be gone by then.
        _brokenJoints.emplace_back(owner);
    }
}

void PhysicsWorld::ScanContacts() {
    _reports.clear();
    _reportPoints.clear();
    _backend->CollectContacts(_reports, _reportPoints);
    // Each pair found below gets the new stamp; pairs left with an older one have stopped touching
    // and become exits at the end.
    ++_stamp;
    _events.clear();
    _eventPoints.clear();
    for (const ContactPairReport& r : _reports) {
        if (r.pointCount == 0 || !r.a || !r.b || r.a == r.b) continue;
        float nearest = 1e30f;
        bool pushed = false; // the solver acted on a point still a hair apart: they touch now
        for (int i = 0; i < r.pointCount; ++i) {
            const ContactPointReport& p = _reportPoints[static_cast<size_t>(r.firstPoint + i)];
            nearest = std::min(nearest, p.separation);
            pushed = pushed || p.impulse > 0;
        }
        // The key puts the lower address first, so a pair is found again whichever way round it is
        // reported. Velocities and normals must be flipped to match: in an event they are always
        // seen from key.a.
        const bool swap = r.b < r.a;
        PairKey key = swap ? PairKey{r.b, r.a} : PairKey{r.a, r.b};
        auto it = _pairs.find(key);
        // A new pair with its nearest point at 0.008 and no impulse is skipped, while a pair
        // already touching goes on at the same distance.
        if (it == _pairs.end() && nearest > kEnterSeparation && !pushed) continue;
        if (it != _pairs.end() && it->second.stamp == _stamp) continue; // a second manifold of the pair
        PairEvent e;
        e.trigger = r.trigger;
        e.key = key;
        e.relativeVelocity = swap ? r.velocityB - r.velocityA : r.velocityA - r.velocityB;
        e.firstPoint = static_cast<int>(_eventPoints.size());
        e.pointCount = r.pointCount;
        for (int i = 0; i < r.pointCount; ++i) {
            ContactPointReport p = _reportPoints[static_cast<size_t>(r.firstPoint + i)];
            if (swap) p.normalOnB = -p.normalOnB;
            e.impulse += p.normalOnB * p.impulse;
            _eventPoints.push_back(p);
        }
        if (it == _pairs.end()) {
            PairState s;
            s.stamp = _stamp;
            s.trigger = r.trigger;
            s.relativeVelocity = e.relativeVelocity;
            _pairs.emplace(key, s);
            e.kind = EventKind::Enter;
            _events.push_back(e);
        } else {
            // Stamped before the resting test, so a sleeping pair is not mistaken for one that
            // ended.
            it->second.stamp = _stamp;
            it->second.relativeVelocity = e.relativeVelocity;
            if (r.resting) continue; // asleep: still touching, but no Stay
            e.kind = EventKind::Stay;
            _events.push_back(e);
        }
    }
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->second.stamp == _stamp) {
            ++it;
            continue;
        }
        PairEvent e;
        e.kind = EventKind::Exit;
        e.trigger = it->second.trigger;
        e.key = it->first;
        // The pair is no longer reported, so its exit carries the relative velocity stored in the
        // last step it was seen.
        e.relativeVelocity = it->second.relativeVelocity;
        _events.push_back(e);
        it = _pairs.erase(it);
    }
}

// Ends every pair of a collider that leaves or changes its place. The exits are stored for the
// next Dispatch, because the world is in the middle of a change here and hooks must not run.
void PhysicsWorld::DropPairsOf(Collider* c) {
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->first.a != c && it->first.b != c) {
            ++it;
            continue;
        }
        Collider* other = it->first.a == c ? it->first.b : it->first.a;
        // Stored as c's velocity minus the other's. Dispatch negates it, since the other side is
        // the one that hears the exit.
        Vector3 rel = it->first.a == c ? it->second.relativeVelocity : -it->second.relativeVelocity;
        _pendingExits.push_back({Ref<Collider>(c), Ref<Collider>(other), it->second.trigger, rel});
        it = _pairs.erase(it);
    }
}

bool PhysicsWorld::InWorld(const Collider* c) const { return c->World() == this; }

Rigidbody* PhysicsWorld::AttachedOf(const Collider* c) const {
    const ColliderSlot* s = c->World() == this ? _colliderSlots.Get(c->PhysicsId()) : nullptr;
    return s && s->attached ? s->attached->owner : nullptr;
}

// Compares addresses and never follows c, which may already be destroyed. Callers must therefore
// ask this before any test that reads the collider.
bool PhysicsWorld::Gone(const Collider* c) const {
    if (!c) return true;
    for (const Collider* r : _removedWhileDispatching)
        if (r == c) return true;
    return false;
}

void PhysicsWorld::DispatchPair(const PairEvent& e) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = side ? e.key.b : e.key.a;
        Collider* other = side ? e.key.a : e.key.b;
        // Returning rather than continuing also drops the second side: once either collider has
        // left, neither may be passed on.
        if (Gone(self) || Gone(other)) return;
        auto gone = [&] { return Gone(self) || Gone(other); };
        Rigidbody* body = AttachedOf(self);
        if (e.trigger) {
            switch (e.kind) {
            case EventKind::Enter: ForReceivers(self, body, [&](Component* c) { c->OnTriggerEnter(other); }, gone); break;
            case EventKind::Stay: ForReceivers(self, body, [&](Component* c) { c->OnTriggerStay(other); }, gone); break;
            case EventKind::Exit: ForReceivers(self, body, [&](Component* c) { c->OnTriggerExit(other); }, gone); break;
            }
            continue;
        }
        // One record is reused for all collision callbacks. It is valid only during the call, and
        // a hook that keeps a reference will see it overwritten.
        Collision& col = _scratch;
        col.collider = other;
        col.rigidbody = AttachedOf(other);
        col.gameObject = other->GetGameObject();
        col.transform = col.rigidbody ? col.rigidbody->GetTransform() : other->GetTransform();
        // Each side sees its own velocity minus the other's. If a moves at (3,0,0) and b rests, a
        // gets (3,0,0) and b gets (-3,0,0).
        col.relativeVelocity = side ? -e.relativeVelocity : e.relativeVelocity;
        col.impulse = side ? -e.impulse : e.impulse;
        col.contacts.clear();
        for (int i = 0; i < e.pointCount; ++i) {
            const ContactPointReport& p = _eventPoints[static_cast<size_t>(e.firstPoint + i)];
            col.contacts.push_back({p.point, side ? -p.normalOnB : p.normalOnB, p.separation, self, other});
        }
        switch (e.kind) {
        case EventKind::Enter: ForReceivers(self, body, [&](Component* c) { c->OnCollisionEnter(col); }, gone); break;
        case EventKind::Stay: ForReceivers(self, body, [&](Component* c) { c->OnCollisionStay(col); }, gone); break;
        case EventKind::Exit: ForReceivers(self, body, [&](Component* c) { c->OnCollisionExit(col); }, gone); break;
        }
    }
}

void PhysicsWorld::Dispatch() {
    // From here on RemoveCollider lists what it removes, which is what Gone checks.
    _dispatching = true;
    _removedWhileDispatching.clear();

    // The list is moved out, as are those below, so entries added by a hook wait for the next
    // dispatch instead of changing the list being walked.
    auto broken = std::move(_brokenJoints);
    _brokenJoints.clear();
    for (auto& ref : broken) {
        if (Joint* j = ref.Get()) {
            j->JointBroken.Invoke(j->BreakForce());
            Destroy(j);
        }
    }

    // Pairs that ended because one side left the world: only the side still here hears of it.
    auto exits = std::move(_pendingExits);
    _pendingExits.clear();
    for (auto& pe : exits) {
        Collider* other = pe.other.Get();
        if (!other || !InWorld(other) || Gone(other)) continue;
        // Null when the collider has been destroyed; the receiver then gets an exit with a null
        // collider.
        Collider* gone = pe.gone.Get();
        if (gone && InWorld(gone)) continue; // came back (rebuilt); a new pair will form
        auto isGone = [&] { return Gone(other); };
        if (pe.trigger) {
            ForReceivers(other, AttachedOf(other), [&](Component* c) { c->OnTriggerExit(gone); }, isGone);
        } else {
            Collision& col = _scratch;
            col.collider = gone;
            col.rigidbody = gone ? AttachedOf(gone) : nullptr;
            col.gameObject = gone ? gone->GetGameObject() : nullptr;
            col.transform = col.rigidbody ? col.rigidbody->GetTransform() : (gone ? gone->GetTransform() : nullptr);
            col.relativeVelocity = -pe.relativeVelocity;
            col.impulse = Vector3::zero();
            col.contacts.clear();
            ForReceivers(other, AttachedOf(other), [&](Component* c) { c->OnCollisionExit(col); }, isGone);
        }
    }

    for (const PairEvent& e : _events) DispatchPair(e);
    _events.clear();

    auto hits = std::move(_particleHits);
    _particleHits.clear();
    for (auto& h : hits) {
        // Either side may have gone during the callbacks above.
        if (Gone(h.collider) || !InWorld(h.collider)) continue;
        // The system is known only by a raw pointer, so it is looked up among the registered ones
        // before it is used.
        if (std::find(_particleSystems.begin(), _particleSystems.end(), h.system) == _particleSystems.end()) continue;
        GameObject* systemObject = h.system->GetGameObject();
        GameObject* hitObject = h.collider->GetGameObject();
        Collider* c = h.collider;
        ForReceivers(c, AttachedOf(c), [&](Component* r) { r->OnParticleCollision(systemObject); }, [&] { return Gone(c); });
        // The hit object's hooks may have removed the collider or switched the system's object
        // off, so both are tested again before the second side is told.
        if (Gone(c) || !systemObject->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < systemObject->Components().size(); ++i) {
            Component* r = systemObject->Components()[i].get();
            if (r->IsDestroyMarked() || !r->IsActiveAndEnabled()) continue;
            CallHook(r, "OnParticleCollision", [&] { r->OnParticleCollision(hitObject); });
            if (Gone(c)) break;
        }
    }

    _removedWhileDispatching.clear();
    _dispatching = false;
}

// The order matters. Poses are written back before any hook runs, so callbacks see the Transforms
// of this step. Particles come after the contact scan but before Dispatch, so their hits go out in
// the same step. Hooks run last, when nothing is walking the body, collider and pair lists. A step
// of zero or less does nothing.
void PhysicsWorld::FixedStep(float seconds) {
    if (seconds <= 0) return;
    SyncBefore(seconds);
    _backend->Step(seconds);
    SyncAfter();
    CheckJoints();
    ScanContacts();
    for (size_t i = 0; i < _particleSystems.size(); ++i) _particleSystems[i]->Simulate(seconds, *this);
    Dispatch();
}

// Skips syncing, contacts and callbacks, so Transforms do not follow what the bodies do here.
void PhysicsWorld::StepSimulationOnly(float seconds) { _backend->StepRaw(seconds); }

} // namespace platform
