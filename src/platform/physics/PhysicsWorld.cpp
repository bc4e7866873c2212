#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

[[maybe_unused]] const bool kRegistered =
    EngineModule::Register("physics", 100, [](Engine& e) { return std::make_unique<PhysicsWorld>(e); });

// Looked up on every query and component hook; cleared by the world that goes away.
Engine* g_cachedEngine = nullptr;
PhysicsWorld* g_cachedWorld = nullptr;

// A pair starts touching when its nearest point is this close (or the solver pushed on it), and
// keeps touching while any point is left (the library drops points past its 0.02 breaking distance), so resting contacts
// that hover around zero do not flicker between enter and exit.
constexpr float kEnterSeparation = 0.005f;

template <class T>
void EraseOne(std::vector<T*>& v, T* x) {
    auto it = std::find(v.begin(), v.end(), x);
    if (it != v.end()) v.erase(it);
}

int DepthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->Parent(); p; p = p->Parent()) ++d;
    return d;
}

Quaternion JointFrame(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.Normalized();
    if (x == Vector3::zero()) x = Vector3::right();
    Vector3 z = Vector3::Cross(x, secondary).Normalized();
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
void ForReceivers(Collider* self, Fn&& hook, Gone&& gone) {
    GameObject* objects[2] = {self->GetGameObject(), nullptr};
    if (Rigidbody* rb = self->AttachedRigidbody(); rb && rb->GetGameObject() != objects[0])
        objects[1] = rb->GetGameObject();
    for (GameObject* go : objects) {
        if (!go || !go->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* c = go->Components()[i].get();
            if (c->IsDestroyMarked() || !c->IsActiveAndEnabled()) continue;
            hook(c);
            if (gone()) return;
        }
    }
}

} // namespace

PhysicsWorld::PhysicsWorld(Engine&) : _backend(CreatePhysicsBackend()) {
    for (auto& row : _layerRows) row = 0xffffffffu;
    _backend->SetGravity(_gravity);
    _backend->SetSolverIterations(_solverIterations);
    _backend->SetLayerMatrix(_layerRows);
}

PhysicsWorld::~PhysicsWorld() {
    if (g_cachedWorld == this) {
        g_cachedWorld = nullptr;
        g_cachedEngine = nullptr;
    }
    // Objects go before systems, so nothing should be left; never leave a component pointing here.
    for (auto* j : _joints) {
        if (j->_joint) _backend->DestroyJoint(j->_joint);
        j->_joint = nullptr;
        j->_world = nullptr;
    }
    for (auto* c : _colliders) {
        if (c->_object) _backend->DestroyObject(c->_object);
        c->_object = nullptr;
        c->_attached = nullptr;
        c->_world = nullptr;
    }
    for (auto* rb : _bodies) {
        if (rb->_object) _backend->DestroyObject(rb->_object);
        rb->_object = nullptr;
        rb->_colliders.clear();
        rb->_world = nullptr;
    }
    for (auto* ps : _particleSystems) ps->_world = nullptr;
}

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
    _solverIterations = std::max(1, iterations);
    _backend->SetSolverIterations(_solverIterations);
}

QueryFilter PhysicsWorld::Filter(std::uint32_t layerMask, QueryTriggerInteraction query) const {
    QueryFilter f;
    f.layerMask = layerMask;
    f.hitTriggers = query == QueryTriggerInteraction::Collide ||
                    (query == QueryTriggerInteraction::UseGlobal && _queriesHitTriggers);
    return f;
}

float PhysicsWorld::DampingFor(float drag, float step) {
    // The library keeps (1 - d)^dt of the velocity per step; drag means v /= 1 + drag * dt.
    if (drag <= 0 || step <= 0) return 0;
    float keep = std::pow(1.0f + drag * step, -1.0f / step);
    return std::clamp(1.0f - keep, 0.0f, 1.0f);
}

void PhysicsWorld::UpdateDamping(Rigidbody* rb) {
    if (rb->_object)
        _backend->SetDamping(rb->_object, DampingFor(rb->_drag, _lastStep), DampingFor(rb->_angularDrag, _lastStep));
}

// ---- registration ----------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody* rb) {
    rb->_world = this;
    _bodies.push_back(rb);
    _bodiesUnsorted = true;
    QueueBody(rb);
    // Colliders below may belong to it now.
    std::vector<Collider*> below;
    rb->GetGameObject()->GetComponentsInChildren<Collider>(below, false);
    for (Collider* c : below)
        if (c->_world == this) QueueCollider(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    for (Joint* j : _joints) {
        if (j->_builtA != rb && j->_builtB != rb) continue;
        if (j->_joint) _backend->DestroyJoint(j->_joint);
        j->_joint = nullptr;
        j->_builtA = j->_builtB = nullptr;
        QueueJoint(j);
    }
    for (Collider* c : rb->_colliders) {
        DropPairsOf(c);
        c->_attached = nullptr;
        QueueCollider(c);
    }
    rb->_colliders.clear();
    for (Collider* c : _ownColliders)
        if (c->_attached == rb) QueueCollider(c);
    // A body that comes back (a pooled object, say) starts from rest.
    rb->_velocity = rb->_angularVelocity = Vector3::zero();
    if (rb->_object) _backend->DestroyObject(rb->_object);
    rb->_object = nullptr;
    rb->_queued = false;
    EraseOne(_bodyQueue, rb);
    EraseOne(_bodies, rb);
    rb->_world = nullptr;
}

void PhysicsWorld::QueueBody(Rigidbody* rb) {
    if (rb->_queued) return;
    rb->_queued = true;
    _bodyQueue.push_back(rb);
}

void PhysicsWorld::AddCollider(Collider* c) {
    c->_world = this;
    _colliders.push_back(c);
    QueueCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    DropPairsOf(c);
    DetachCollider(c);
    c->_queued = false;
    EraseOne(_colliderQueue, c);
    EraseOne(_colliders, c);
    c->_world = nullptr;
    if (_dispatching) _removedWhileDispatching.push_back(c);
    std::erase_if(_particleHits, [c](const ParticleHit& h) { return h.collider == c; });
}

void PhysicsWorld::QueueCollider(Collider* c) {
    if (c->_queued) return;
    c->_queued = true;
    _colliderQueue.push_back(c);
}

void PhysicsWorld::AddJoint(Joint* j) {
    j->_world = this;
    _joints.push_back(j);
    QueueJoint(j);
}

void PhysicsWorld::RemoveJoint(Joint* j) {
    if (j->_joint) _backend->DestroyJoint(j->_joint);
    j->_joint = nullptr;
    j->_builtA = j->_builtB = nullptr;
    j->_queued = false;
    EraseOne(_jointQueue, j);
    EraseOne(_joints, j);
    j->_world = nullptr;
}

void PhysicsWorld::QueueJoint(Joint* j) {
    if (j->_queued) return;
    j->_queued = true;
    _jointQueue.push_back(j);
}

void PhysicsWorld::AddParticleSystem(ParticleSystem* ps) {
    ps->_world = this;
    _particleSystems.push_back(ps);
}

void PhysicsWorld::RemoveParticleSystem(ParticleSystem* ps) {
    EraseOne(_particleSystems, ps);
    std::erase_if(_particleHits, [ps](const ParticleHit& h) { return h.system == ps; });
    ps->_world = nullptr;
}

void PhysicsWorld::QueueParticleHit(ParticleSystem* ps, Collider* c) {
    for (auto& h : _particleHits)
        if (h.system == ps && h.collider == c) return;
    _particleHits.push_back({ps, c});
}

// ---- building ----------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
    if (_flushing) return;
    _flushing = true;
    while (!_colliderQueue.empty() || !_bodyQueue.empty() || !_jointQueue.empty()) {
        auto colliders = std::move(_colliderQueue);
        _colliderQueue.clear();
        for (Collider* c : colliders) {
            if (!c->_queued) continue;
            c->_queued = false;
            if (c->_world == this) BuildCollider(c);
        }
        auto bodies = std::move(_bodyQueue);
        _bodyQueue.clear();
        for (Rigidbody* rb : bodies) {
            if (!rb->_queued) continue;
            rb->_queued = false;
            if (rb->_world == this) BuildBody(rb);
        }
        if (!_colliderQueue.empty() || !_bodyQueue.empty()) continue; // joints once bodies settle
        auto joints = std::move(_jointQueue);
        _jointQueue.clear();
        for (Joint* j : joints) {
            if (!j->_queued) continue;
            j->_queued = false;
            if (j->_world == this) BuildJoint(j);
        }
    }
    _flushing = false;
}

Rigidbody* PhysicsWorld::FindBody(const Collider* c) const {
    for (const Transform* t = c->GetTransform(); t; t = t->Parent()) {
        auto* rb = t->GetGameObject()->GetComponent<Rigidbody>();
        if (rb && rb->_world == this) return rb;
    }
    return nullptr;
}

void PhysicsWorld::DetachCollider(Collider* c) {
    if (c->_object) {
        _backend->DestroyObject(c->_object);
        c->_object = nullptr;
        EraseOne(_ownColliders, c);
    } else if (Rigidbody* rb = c->_attached) {
        EraseOne(rb->_colliders, c);
        QueueBody(rb);
    }
    c->_attached = nullptr;
}

void PhysicsWorld::BuildCollider(Collider* c) {
    Rigidbody* before = c->_attached;
    bool wasOwn = c->_object != nullptr;
    DetachCollider(c);
    Rigidbody* rb = FindBody(c);
    if (before != rb || wasOwn != (!rb || c->IsTrigger())) DropPairsOf(c);
    c->_attached = rb;
    if (rb && !c->IsTrigger()) {
        rb->_colliders.push_back(c);
        QueueBody(rb);
        return;
    }
    ObjectDesc d = DescribeOwn(c);
    if (d.shapes.empty()) return;
    c->_object = _backend->CreateObject(d);
    _ownColliders.push_back(c);
    c->_sync.Record(c->GetTransform());
    c->_syncedLayer = c->GetGameObject()->Layer();
}

ObjectDesc PhysicsWorld::DescribeOwn(Collider* c) const {
    ObjectDesc d;
    Transform* t = c->GetTransform();
    d.kind = c->_attached ? BodyKind::Kinematic : BodyKind::Static;
    d.trigger = c->IsTrigger();
    d.position = t->Position();
    d.rotation = t->Rotation();
    d.layer = c->GetGameObject()->Layer();
    d.rigidbody = c->_attached;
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

ObjectDesc PhysicsWorld::DescribeBody(Rigidbody* rb) const {
    ObjectDesc d;
    Transform* t = rb->GetTransform();
    d.kind = rb->_isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic;
    d.position = t->Position();
    d.rotation = t->Rotation();
    d.layer = rb->GetGameObject()->Layer();
    d.rigidbody = rb;
    d.mass = rb->_mass;
    d.useGravity = rb->_useGravity;
    d.continuous = rb->_collisionDetection != CollisionDetectionMode::Discrete;
    auto free = [&](RigidbodyConstraints f) { return HasConstraint(rb->_constraints, f) ? 0.0f : 1.0f; };
    d.linearFactor = {free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                      free(RigidbodyConstraints::FreezePositionZ)};
    d.angularFactor = {free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                       free(RigidbodyConstraints::FreezeRotationZ)};
    d.linearDamping = DampingFor(rb->_drag, _lastStep);
    d.angularDamping = DampingFor(rb->_angularDrag, _lastStep);
    Quaternion inv = Quaternion::Inverse(d.rotation);
    for (Collider* c : rb->_colliders) {
        Transform* ct = c->GetTransform();
        ShapeDesc s;
        if (!c->DescribeShape(s, ct->LossyScale())) continue;
        Vector3 worldPos = ct->Position() + ct->Rotation() * s.position;
        Quaternion worldRot = ct->Rotation() * s.rotation;
        s.position = inv * (worldPos - d.position);
        s.rotation = inv * worldRot;
        s.collider = c;
        s.layer = c->GetGameObject()->Layer();
        if (d.shapes.empty()) {
            d.friction = c->Friction();
            d.restitution = c->Bounciness();
        }
        d.shapes.push_back(std::move(s));
    }
    return d;
}

void PhysicsWorld::BuildBody(Rigidbody* rb) {
    ObjectDesc d = DescribeBody(rb);
    if (!rb->_object) {
        rb->_object = _backend->CreateObject(d);
        if (!rb->_isKinematic) {
            _backend->SetLinearVelocity(rb->_object, rb->_velocity);
            _backend->SetAngularVelocity(rb->_object, rb->_angularVelocity);
        }
    } else {
        _backend->RebuildObject(rb->_object, d);
    }
    rb->_sync.Record(rb->GetTransform());
    rb->_syncedLayer = d.layer;
    // Joint frames sit on the centre of mass, which the new shapes may have moved.
    for (Joint* j : _joints)
        if (j->_builtA == rb || j->_builtB == rb || (!j->_joint && !j->_broken)) QueueJoint(j);
}

void PhysicsWorld::BuildJoint(Joint* j) {
    if (j->_joint) _backend->DestroyJoint(j->_joint);
    j->_joint = nullptr;
    j->_builtA = j->_builtB = nullptr;
    if (j->_broken) return;
    Rigidbody* a = j->GetComponent<Rigidbody>();
    if (!a || a->_world != this || !a->_object) return; // built when the body is
    Rigidbody* b = j->_connectedBody.Get();
    if (b == a) return;
    if (b && (b->_world != this || !b->_object)) return; // waits for the connected body
    JointDesc d;
    j->Describe(d);
    Transform* ta = a->GetTransform();
    Quaternion frameA = JointFrame(j->_axis, j->SecondaryAxis());
    d.bodyA = a->_object;
    d.anchorA = Vector3::Scale(j->_anchor, ta->LossyScale());
    d.frameA = frameA;
    Vector3 worldAnchor = ta->TransformPoint(j->_anchor);
    Quaternion worldFrame = ta->Rotation() * frameA;
    if (!j->_anchorConfigured) {
        if (b) {
            Transform* tb = b->GetTransform();
            if (j->_autoConfigureConnectedAnchor) j->_connectedAnchor = tb->InverseTransformPoint(worldAnchor);
            j->_connectedFrame = Quaternion::Inverse(tb->Rotation()) * worldFrame;
        } else {
            if (j->_autoConfigureConnectedAnchor) j->_connectedAnchor = worldAnchor;
            j->_connectedFrame = worldFrame;
        }
        j->_anchorConfigured = true;
    }
    if (b) {
        d.bodyB = b->_object;
        d.anchorB = Vector3::Scale(j->_connectedAnchor, b->GetTransform()->LossyScale());
    } else {
        d.anchorB = j->_connectedAnchor;
    }
    d.frameB = j->_connectedFrame;
    d.collideConnected = j->_enableCollision;
    j->_joint = _backend->CreateJoint(d);
    j->_builtA = a;
    j->_builtB = b;
}

// ---- stepping ------------------------------------------------------------------------------------------

void PhysicsWorld::SortBodies() {
    bool sorted = true;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        _bodies[i]->_depth = DepthOf(_bodies[i]->GetTransform());
        if (i > 0 && _bodies[i]->_depth < _bodies[i - 1]->_depth) sorted = false;
    }
    if (!sorted)
        std::stable_sort(_bodies.begin(), _bodies.end(),
                         [](const Rigidbody* x, const Rigidbody* y) { return x->_depth < y->_depth; });
    _bodiesUnsorted = false;
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    for (Collider* c : _ownColliders) {
        Transform* t = c->GetTransform();
        if (!c->_sync.Changed(t)) continue;
        _backend->SetPose(c->_object, t->Position(), t->Rotation(), PoseMode::Teleport);
        c->_sync.Record(t);
    }
    for (Rigidbody* rb : _bodies) {
        if (!rb->_object || !rb->_isKinematic) continue;
        Transform* t = rb->GetTransform();
        if (!rb->_sync.Changed(t)) continue;
        _backend->SetPose(rb->_object, t->Position(), t->Rotation(), PoseMode::Teleport);
        rb->_sync.Record(t);
    }
}

void PhysicsWorld::SyncBefore(float seconds) {
    if (seconds != _lastStep) {
        _lastStep = seconds;
        for (Rigidbody* rb : _bodies) UpdateDamping(rb);
    }
    // A layer change needs new pairs, which only a rebuild makes.
    for (Rigidbody* rb : _bodies)
        if (rb->_object && rb->GetGameObject()->Layer() != rb->_syncedLayer) QueueBody(rb);
    for (Collider* c : _ownColliders)
        if (c->GetGameObject()->Layer() != c->_syncedLayer) QueueCollider(c);
    Flush();
    SortBodies();

    for (Collider* c : _ownColliders) {
        Transform* t = c->GetTransform();
        if (!c->_sync.Changed(t)) continue;
        _backend->SetPose(c->_object, t->Position(), t->Rotation(), PoseMode::Teleport);
        c->_sync.Record(t);
    }
    for (Rigidbody* rb : _bodies) {
        BackendObject* obj = rb->_object;
        if (!obj) continue;
        Transform* t = rb->GetTransform();
        const bool moving = rb->_hasMovePosition || rb->_hasMoveRotation;
        if (rb->_isKinematic) {
            if (moving) {
                Vector3 p;
                Quaternion q;
                _backend->GetPose(obj, p, q);
                if (rb->_hasMovePosition) p = rb->_movePosition;
                if (rb->_hasMoveRotation) q = rb->_moveRotation;
                _backend->SetPose(obj, p, q, PoseMode::KinematicTarget);
            } else if (rb->_sync.Changed(t)) {
                // Moved by game code or animation: it sweeps there, pushing what it meets.
                _backend->SetPose(obj, t->Position(), t->Rotation(), PoseMode::KinematicTarget);
                rb->_sync.Record(t);
            }
            rb->_pending = false;
            rb->_force = rb->_torque = rb->_acceleration = rb->_angularAcceleration = Vector3::zero();
            rb->_impulse = rb->_angularImpulse = rb->_velocityChange = rb->_angularVelocityChange = Vector3::zero();
            continue;
        }
        if (rb->_sync.Changed(t)) {
            _backend->SetPose(obj, t->Position(), t->Rotation(), PoseMode::Teleport);
            rb->_sync.Record(t);
        }
        if (moving) {
            Vector3 p;
            Quaternion q;
            _backend->GetPose(obj, p, q);
            if (rb->_hasMovePosition) p = rb->_movePosition;
            if (rb->_hasMoveRotation) q = rb->_moveRotation;
            _backend->SetPose(obj, p, q, PoseMode::Teleport);
        }
        if (rb->_pending) {
            const float m = rb->_mass;
            Vector3 force = rb->_force + rb->_acceleration * m;
            Vector3 torque = rb->_torque + _backend->ApplyInertia(obj, rb->_angularAcceleration, false);
            if (force != Vector3::zero() || torque != Vector3::zero()) _backend->ApplyForce(obj, force, torque);
            Vector3 impulse = rb->_impulse + rb->_velocityChange * m;
            Vector3 angular = rb->_angularImpulse + _backend->ApplyInertia(obj, rb->_angularVelocityChange, false);
            if (impulse != Vector3::zero() || angular != Vector3::zero()) _backend->ApplyImpulse(obj, impulse, angular);
            rb->_pending = false;
            rb->_force = rb->_torque = rb->_acceleration = rb->_angularAcceleration = Vector3::zero();
            rb->_impulse = rb->_angularImpulse = rb->_velocityChange = rb->_angularVelocityChange = Vector3::zero();
        }
    }
}

void PhysicsWorld::SyncAfter() {
    for (Rigidbody* rb : _bodies) {
        BackendObject* obj = rb->_object;
        if (!obj) continue;
        const bool moved = rb->_hasMovePosition || rb->_hasMoveRotation;
        rb->_hasMovePosition = rb->_hasMoveRotation = false;
        if (!moved && (rb->_isKinematic || _backend->IsSleeping(obj))) continue;
        Vector3 p;
        Quaternion q;
        _backend->GetPose(obj, p, q);
        Transform* t = rb->GetTransform();
        if (!t->Parent()) {
            t->SetLocalPosition(p);
            t->SetLocalRotation(q);
        } else {
            t->SetPosition(p);
            t->SetRotation(q);
        }
        rb->_sync.Record(t);
    }
}

void PhysicsWorld::CheckJoints() {
    for (Joint* j : _joints) {
        if (!j->_joint) continue;
        _backend->JointLoad(j->_joint, j->_currentForce, j->_currentTorque);
        if (j->_currentForce.Magnitude() < j->_breakForce && j->_currentTorque.Magnitude() < j->_breakTorque)
            continue;
        _backend->DestroyJoint(j->_joint);
        j->_joint = nullptr;
        j->_builtA = j->_builtB = nullptr;
        j->_broken = true;
        _brokenJoints.emplace_back(j);
    }
}

void PhysicsWorld::ScanContacts() {
    _reports.clear();
    _reportPoints.clear();
    _backend->CollectContacts(_reports, _reportPoints);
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
        const bool swap = r.b < r.a;
        PairKey key = swap ? PairKey{r.b, r.a} : PairKey{r.a, r.b};
        auto it = _pairs.find(key);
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
        e.relativeVelocity = it->second.relativeVelocity;
        _events.push_back(e);
        it = _pairs.erase(it);
    }
}

void PhysicsWorld::DropPairsOf(Collider* c) {
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        if (it->first.a != c && it->first.b != c) {
            ++it;
            continue;
        }
        Collider* other = it->first.a == c ? it->first.b : it->first.a;
        Vector3 rel = it->first.a == c ? it->second.relativeVelocity : -it->second.relativeVelocity;
        _pendingExits.push_back({Ref<Collider>(c), Ref<Collider>(other), it->second.trigger, rel});
        it = _pairs.erase(it);
    }
}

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
        if (Gone(self) || Gone(other)) return;
        auto gone = [&] { return Gone(self) || Gone(other); };
        if (e.trigger) {
            switch (e.kind) {
            case EventKind::Enter: ForReceivers(self, [&](Component* c) { c->OnTriggerEnter(other); }, gone); break;
            case EventKind::Stay: ForReceivers(self, [&](Component* c) { c->OnTriggerStay(other); }, gone); break;
            case EventKind::Exit: ForReceivers(self, [&](Component* c) { c->OnTriggerExit(other); }, gone); break;
            }
            continue;
        }
        Collision& col = _scratch;
        col.collider = other;
        col.rigidbody = other->AttachedRigidbody();
        col.gameObject = other->GetGameObject();
        col.transform = col.rigidbody ? col.rigidbody->GetTransform() : other->GetTransform();
        col.relativeVelocity = side ? -e.relativeVelocity : e.relativeVelocity;
        col.impulse = side ? -e.impulse : e.impulse;
        col.contacts.clear();
        for (int i = 0; i < e.pointCount; ++i) {
            const ContactPointReport& p = _eventPoints[static_cast<size_t>(e.firstPoint + i)];
            col.contacts.push_back({p.point, side ? -p.normalOnB : p.normalOnB, p.separation, self, other});
        }
        switch (e.kind) {
        case EventKind::Enter: ForReceivers(self, [&](Component* c) { c->OnCollisionEnter(col); }, gone); break;
        case EventKind::Stay: ForReceivers(self, [&](Component* c) { c->OnCollisionStay(col); }, gone); break;
        case EventKind::Exit: ForReceivers(self, [&](Component* c) { c->OnCollisionExit(col); }, gone); break;
        }
    }
}

void PhysicsWorld::Dispatch() {
    _dispatching = true;
    _removedWhileDispatching.clear();

    auto broken = std::move(_brokenJoints);
    _brokenJoints.clear();
    for (auto& ref : broken) {
        if (Joint* j = ref.Get()) {
            j->JointBroken.Invoke(j->_breakForce);
            Destroy(j);
        }
    }

    // Pairs that ended because one side left the world: only the side still here hears of it.
    auto exits = std::move(_pendingExits);
    _pendingExits.clear();
    for (auto& pe : exits) {
        Collider* other = pe.other.Get();
        if (!other || other->_world != this || Gone(other)) continue;
        Collider* gone = pe.gone.Get();
        if (gone && gone->_world == this) continue; // came back (rebuilt); a new pair will form
        auto isGone = [&] { return Gone(other); };
        if (pe.trigger) {
            ForReceivers(other, [&](Component* c) { c->OnTriggerExit(gone); }, isGone);
        } else {
            Collision& col = _scratch;
            col.collider = gone;
            col.rigidbody = gone ? gone->AttachedRigidbody() : nullptr;
            col.gameObject = gone ? gone->GetGameObject() : nullptr;
            col.transform = col.rigidbody ? col.rigidbody->GetTransform() : (gone ? gone->GetTransform() : nullptr);
            col.relativeVelocity = -pe.relativeVelocity;
            col.impulse = Vector3::zero();
            col.contacts.clear();
            ForReceivers(other, [&](Component* c) { c->OnCollisionExit(col); }, isGone);
        }
    }

    for (const PairEvent& e : _events) DispatchPair(e);
    _events.clear();

    auto hits = std::move(_particleHits);
    _particleHits.clear();
    for (auto& h : hits) {
        // Either side may have gone during the callbacks above.
        if (Gone(h.collider) || h.collider->_world != this) continue;
        if (std::find(_particleSystems.begin(), _particleSystems.end(), h.system) == _particleSystems.end()) continue;
        GameObject* systemObject = h.system->GetGameObject();
        GameObject* hitObject = h.collider->GetGameObject();
        Collider* c = h.collider;
        ForReceivers(c, [&](Component* r) { r->OnParticleCollision(systemObject); }, [&] { return Gone(c); });
        if (Gone(c) || !systemObject->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < systemObject->Components().size(); ++i) {
            Component* r = systemObject->Components()[i].get();
            if (r->IsDestroyMarked() || !r->IsActiveAndEnabled()) continue;
            r->OnParticleCollision(hitObject);
            if (Gone(c)) break;
        }
    }

    _removedWhileDispatching.clear();
    _dispatching = false;
}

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

void PhysicsWorld::StepSimulationOnly(float seconds) { _backend->StepRaw(seconds); }

} // namespace platform
