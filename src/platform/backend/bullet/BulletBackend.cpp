/*
 * Runs the physics interface on a Bullet dynamics world. Configure turns an object description
 * into shapes plus either a rigid body or a plain collision object, and puts it in the world and
 * the collider index; later calls reach it by handle through Live. Bullet's frame sits at a body's
 * centre of mass on its principal axes, so poses and joint anchors pass through principal or its
 * inverse on the way in and out. CollectContacts reads what the last step left behind. Joints
 * point at bodies and must leave the world before them.
 */
#include "platform/backend/bullet/BulletBackend.h"

#include "platform/backend/bullet/BulletConvert.h"
#include "platform/backend/bullet/BulletQueries.h"
#include "platform/backend/bullet/BulletSpringAction.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/core/Debug.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace platform {

// The caller owns the result and sees only the interface; the Bullet types stay behind it.
std::unique_ptr<PhysicsBackend> CreatePhysicsBackend() { return std::make_unique<bullet::BulletBackend>(); }

namespace bullet {

namespace {

constexpr float kPi = 3.14159265f;

// Materials meet half-way, as authored friction and bounciness expect (the library multiplies).
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.2 against 0.8 gives 0.5 here, where the library's product would give 0.16.
    return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}

// Builds one convex shape about its own origin; the offset and rotation in the description are
// left to BuildShapes. The caller must keep the result alive as long as a collision object or
// compound uses it.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.kind) {
    case ShapeDesc::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
        // A plate with a smallest half extent of 0.05 gets a margin of 0.0125; from 0.16 upwards
        // the margin is the full 0.04.
        float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        // The margin lies inside a box; keep it from eating thin ones.
        box->setMargin(std::min(0.04f, 0.25f * smallest));
        return box;
    }
    case ShapeDesc::Kind::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case ShapeDesc::Kind::Capsule: {
        // The description's height counts both round ends, Bullet's only the straight part: height
        // 2 with radius 0.5 leaves 1. A height below two radii gives 0, which is a sphere. An axis
        // other than 0 or 2 stands along y.
        float cylinder = std::max(0.0f, s.height - 2 * s.radius);
        if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
        if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
        return std::make_unique<btCapsuleShape>(s.radius, cylinder);
    }
    case ShapeDesc::Kind::ConvexHull: {
        auto hull = std::make_unique<btConvexHullShape>();
        // False puts off the bounds until all points are in, so recalcLocalAabb has to follow the
        // loop.
        for (auto& p : s.points) hull->addPoint(ToBt(p), false);
        hull->recalcLocalAabb();
        hull->optimizeConvexHull();
        // A hull's margin lies outside it: keep it thin.
        hull->setMargin(0.005f);
        return hull;
    }
    }
    // Reached only by a kind that none of the cases names; callers still get a usable shape
    // instead of null.
    return std::make_unique<btSphereShape>(0.5f);
}

// Only the ratio between the parts of one compound matters: BuildShapes shares out the mass by it.
// The cylinder length is cut off at zero just as in MakeShape, so weight and shape agree.
float Volume(const ShapeDesc& s) {
    switch (s.kind) {
    case ShapeDesc::Kind::Box: return 8 * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
    case ShapeDesc::Kind::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeDesc::Kind::Capsule: {
        float cylinder = std::max(0.0f, s.height - 2 * s.radius);
        return kPi * s.radius * s.radius * cylinder + 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    case ShapeDesc::Kind::ConvexHull: {
        if (s.points.empty()) return 0;
        Vector3 lo = s.points[0], hi = s.points[0];
        for (auto& p : s.points) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        Vector3 d = hi - lo;
        return d.x * d.y * d.z * 0.5f; // a hull fills roughly half its box
    }
    }
    return 0;
}

// Decides between a rigid body and a plain collision object. A trigger is never a body, even when
// it belongs to one, and neither is a shape without a rigidbody.
bool IsBodyDesc(const ObjectDesc& d) { return !d.trigger && d.kind != BodyKind::Static && d.rigidbody; }

// Euler angles of a rotation in the order the six-dof joint measures them (x, then y, then z).
btVector3 EulerXYZ(const btQuaternion& q) {
    btMatrix3x3 m(q);
    // Rounding can push the element slightly past 1, and asin would then return NaN.
    btScalar sy = std::clamp(m[0][2], btScalar(-1), btScalar(1));
    return {std::atan2(-m[1][2], m[2][2]), std::asin(sy), std::atan2(-m[0][1], m[0][0])};
}

} // namespace

BulletBackend::BulletBackend() {
    // Bullet keeps these two callbacks in globals, so they hold for any other Bullet world in the
    // process too.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    _config = std::make_unique<btDefaultCollisionConfiguration>();
    BuildWorld();
}

// Makes an empty world, at the start and again when DestroyObject has removed the last object.
// Nothing may be registered with the old world at that point. Gravity, the layer filter and the
// iteration count are carried over; other solver settings go back to Bullet's defaults.
void BulletBackend::BuildWorld() {
    // Zero on the first build, when there is no world yet, and Bullet's own count then stays.
    const int iterations = _world ? _world->getSolverInfo().m_numIterations : 0;
    // The old world goes first, because its destructor still uses the broadphase and dispatcher
    // that are replaced below. The configuration is shared by successive worlds.
    _world.reset();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _world = std::make_unique<btDiscreteDynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                       _config.get());
    _world->getPairCache()->setOverlapFilterCallback(&_filter);
    _world->setGravity(_gravity);
    if (iterations > 0) _world->getSolverInfo().m_numIterations = iterations;
}

BulletBackend::~BulletBackend() {
    // Constraints and actions first: they point at bodies.
    _joints.ForEach([&](JointHandle, BackendJoint& j) { Release(&j); });
    // DestroyObject removes entries from _objects, so the handles are gathered first and the table
    // isn't changed while it is being walked.
    std::vector<ObjectHandle> objects;
    _objects.ForEach([&](ObjectHandle h, BackendObject&) { objects.push_back(h); });
    for (ObjectHandle h : objects) DestroyObject(h);
    _world.reset();
}

// ---- world ----------------------------------------------------------------------------------------

void BulletBackend::SetGravity(Vector3 gravity) {
    // Kept here as well, since BuildWorld and SetGravityEnabled need it later.
    _gravity = ToBt(gravity);
    _world->setGravity(_gravity);
}

void BulletBackend::SetSolverIterations(int iterations) { _world->getSolverInfo().m_numIterations = iterations; }

void BulletBackend::SetLayerMatrix(const std::uint32_t rows[32]) {
    _filter.SetRows(rows);
    // The filter only runs when a pair forms: start every pair over.
    _objects.ForEach([&](ObjectHandle, BackendObject& o) {
        // Taking an object out drops its pairs and putting it back forms new ones, which asks the
        // filter again with the new rows.
        RemoveFromWorld(&o);
        AddToWorld(&o);
    });
}

void BulletBackend::Step(float seconds) {
    // The solver overwrites velocities during the step, while contact reports want the speed at
    // which bodies met, so it is noted beforehand.
    for (BackendObject* b : _bodies) b->preVelocity = b->body->getLinearVelocity();
    // Zero substeps makes Bullet advance once by exactly the given time, without splitting it or
    // saving a remainder for later.
    _world->stepSimulation(seconds, 0, seconds);
}

// Leaves preVelocity alone: contacts collected after this still report the velocities noted by the
// last Step.
void BulletBackend::StepRaw(float seconds) { _world->stepSimulation(seconds, 0, seconds); }

// Appends to both lists without clearing them. A pair finds its points by firstPoint and
// pointCount, indices that stay right while the points list grows.
void BulletBackend::CollectContacts(std::vector<ContactPairReport>& pairs, std::vector<ContactPointReport>& points) {
    // Awake and moved by the solver. Kinematic bodies do not count, nor do sleeping ones.
    auto simulated = [](const BackendObject* b) {
        return b->body && b->kind == BodyKind::Dynamic && b->body->isActive();
    };
    const int count = _dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = _dispatcher->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue; // overlapping boxes, no points yet
        // Configure stores the BackendObject in the user pointer; this is the way back from
        // Bullet's object to ours.
        auto* b0 = static_cast<const BackendObject*>(m->getBody0()->getUserPointer());
        auto* b1 = static_cast<const BackendObject*>(m->getBody1()->getUserPointer());
        if (!b0 || !b1) continue;
        const bool trigger = b0->trigger || b1->trigger;
        // A crate asleep on a static floor is resting, and so is one touched only by a kinematic
        // body while it sleeps. A pair with a trigger is never marked resting.
        const bool resting = !trigger && !simulated(b0) && !simulated(b1);
        // Both branches below fall back on collider 0, so an object without colliders cannot be
        // reported.
        if (b0->colliders.empty() || b1->colliders.empty()) continue;
        if (!b0->compound && !b1->compound) {
            // One collider each side: the whole manifold is one pair.
            ContactPairReport r;
            r.a = b0->colliders[0];
            r.b = b1->colliders[0];
            r.bodyA = b0->rigidbody;
            r.bodyB = b1->rigidbody;
            r.trigger = trigger;
            r.resting = resting;
            r.velocityA = b0->body ? FromBt(b0->preVelocity) : Vector3::zero();
            r.velocityB = b1->body ? FromBt(b1->preVelocity) : Vector3::zero();
            r.firstPoint = static_cast<int>(points.size());
            r.pointCount = n;
            for (int k = 0; k < n; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                points.push_back({FromBt(p.getPositionWorldOnB()), FromBt(p.m_normalWorldOnB), p.getDistance(),
                                  p.getAppliedImpulse()});
            }
            pairs.push_back(r);
            continue;
        }
        // A compound's children may share one manifold: split the points by collider pair.
        const size_t firstPair = pairs.size();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            int i0 = b0->compound ? p.m_index0 : 0;
            int i1 = b1->compound ? p.m_index1 : 0;
            // An index outside the collider list counts as the first collider, which keeps the
            // lookups below in range.
            if (i0 < 0 || i0 >= static_cast<int>(b0->colliders.size())) i0 = 0;
            if (i1 < 0 || i1 >= static_cast<int>(b1->colliders.size())) i1 = 0;
            Collider* c0 = b0->colliders[static_cast<size_t>(i0)];
            Collider* c1 = b1->colliders[static_cast<size_t>(i1)];
            ContactPairReport* r = nullptr;
            for (size_t j = firstPair; j < pairs.size(); ++j)
                if (pairs[j].a == c0 && pairs[j].b == c1) r = &pairs[j];
            if (!r) {
                ContactPairReport fresh;
                fresh.a = c0;
                fresh.b = c1;
                fresh.bodyA = b0->rigidbody;
                fresh.bodyB = b1->rigidbody;
                fresh.trigger = trigger;
                fresh.resting = resting;
                fresh.velocityA = b0->body ? FromBt(b0->preVelocity) : Vector3::zero();
                fresh.velocityB = b1->body ? FromBt(b1->preVelocity) : Vector3::zero();
                fresh.firstPoint = static_cast<int>(points.size());
                pairs.push_back(fresh);
                // Taken after the push, which may move the whole list; r is used only within this
                // point's turn.
                r = &pairs.back();
            } else if (r->firstPoint + r->pointCount != static_cast<int>(points.size())) {
                // With points of pairs P, Q, P the third is dropped: P starts at 0 and holds one
                // point, but the list already has two, so adding it would make P's range cover Q's
                // point.
                continue; // points of pairs interleave; the first run of each is plenty
            }
            ContactPointReport cp;
            cp.point = FromBt(p.getPositionWorldOnB());
            cp.normalOnB = FromBt(p.m_normalWorldOnB);
            cp.separation = p.getDistance();
            cp.impulse = p.getAppliedImpulse();
            points.push_back(cp);
            ++r->pointCount;
        }
    }
}

// ---- objects ----------------------------------------------------------------------------------------

void BulletBackend::BuildShapes(BackendObject* o, const ObjectDesc& desc) {
    o->children.clear();
    o->colliders.clear();
    o->layers.clear();
    o->layerBits = 0;
    o->principal.setIdentity();
    // Stands for objects that get no computed inertia: compounds that are not bodies, and
    // descriptions without shapes.
    o->unitInertia = btVector3(0.1f, 0.1f, 0.1f);
    for (auto& s : desc.shapes) {
        o->colliders.push_back(s.collider);
        o->layers.push_back(s.layer);
        o->layerBits |= 1u << (s.layer & 31);
    }
    if (desc.shapes.size() == 1) {
        // One shape: the object's frame sits on the shape's own (its centre and axes).
        const ShapeDesc& s = desc.shapes[0];
        o->shape = MakeShape(s);
        o->compound = false;
        o->principal = ToBt(s.position, s.rotation);
        // With mass 1 the result is inertia per unit of mass, and it can be multiplied by any mass
        // later.
        o->shape->calculateLocalInertia(1, o->unitInertia);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.shapes.size()));
    for (auto& s : desc.shapes) {
        auto child = MakeShape(s);
        compound->addChildShape(ToBt(s.position, s.rotation), child.get());
        // A compound shape only points at its children; this list owns them and must live as long
        // as the compound does.
        o->children.push_back(std::move(child));
    }
    o->compound = true;
    // Only a body needs its centre of mass. Other compounds keep the identity as principal frame
    // and their children where the description puts them.
    if (!desc.shapes.empty() && IsBodyDesc(desc)) {
        std::vector<btScalar> masses;
        float total = 0;
        // Mass is shared by volume: parts of volume 3 and 1 get 0.75 and 0.25. The shares add up
        // to 1, so the inertia below is per unit of mass as well. If all volumes are zero, the
        // parts share equally.
        for (auto& s : desc.shapes) total += Volume(s);
        for (auto& s : desc.shapes)
            masses.push_back(total > 0 ? Volume(s) / total : 1.0f / static_cast<float>(desc.shapes.size()));
        btTransform principal;
        btVector3 inertia;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // The children move the opposite way, so that the compound's origin lands on the centre of
        // mass and its axes on the principal ones. Principal then says where that frame lies in
        // the object's own. Bounds are recalculated once after the loop instead of per child.
        btTransform inv = principal.inverse();
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, inv * compound->getChildTransform(i), false);
        compound->recalculateLocalAabb();
        o->principal = principal;
        o->unitInertia = inertia;
    }
    o->shape = std::move(compound);
}

// Serves both a new object and a rebuild. An object that exists already leaves the world and the
// index before anything changes, and goes back in at the end, so Bullet never holds pairs made for
// the old shape. A dynamic body keeps its velocity through a rebuild.
void BulletBackend::Configure(BackendObject* o, const ObjectDesc& desc) {
    btVector3 linear(0, 0, 0), angular(0, 0, 0);
    if (o->object) {
        if (o->body) {
            linear = o->body->getLinearVelocity();
            angular = o->body->getAngularVelocity();
        }
        RemoveFromWorld(o);
        // Must run before BuildShapes, which replaces the collider list that this walks.
        Unindex(o);
    }
    // The old shape goes only once nothing points at it.
    std::unique_ptr<btCollisionShape> oldShape = std::move(o->shape);
    std::vector<std::unique_ptr<btCollisionShape>> oldChildren = std::move(o->children);
    o->kind = desc.kind;
    o->trigger = desc.trigger;
    o->layer = desc.layer;
    o->rigidbody = desc.rigidbody;
    o->mass = desc.mass;
    o->useGravity = desc.useGravity;
    BuildShapes(o, desc);
    o->principalInverse = o->principal.inverse();
    // A frame that is the identity apart from rounding is made exactly so; SetPose and GetPose can
    // then skip the extra product.
    o->centred = o->principal.getOrigin().fuzzyZero() &&
                 o->principal.getRotation().angleShortestPath(btQuaternion::getIdentity()) < 1e-6f;
    if (o->centred) o->principal.setIdentity(), o->principalInverse.setIdentity();
    btTransform pose = ToBt(desc.position, desc.rotation) * o->principal;

    if (IsBodyDesc(desc)) {
        if (!o->body) {
            // No motion state is given: poses are read from and written to the body directly.
            btRigidBody::btRigidBodyConstructionInfo info(desc.mass, nullptr, o->shape.get(),
                                                          o->unitInertia * desc.mass);
            auto body = std::make_unique<btRigidBody>(info);
            o->body = body.get();
            o->object = o->body;
            o->ownedObject = std::move(body);
        } else {
            // The body itself is kept, since constraints and spring actions hold pointers to it.
            o->body->setCollisionShape(o->shape.get());
        }
        btRigidBody* b = o->body;
        b->setCenterOfMassTransform(pose);
        b->setFriction(desc.friction);
        b->setRestitution(desc.restitution);
        int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (desc.kind == BodyKind::Kinematic) {
            // Setting a mass of zero makes Bullet flag the body as static, so the flags are
            // written afterwards; the other way round it would be static as well as kinematic.
            b->setMassProps(0, btVector3(0, 0, 0));
            b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            linear.setZero();
            angular.setZero();
        } else {
            b->setCollisionFlags(flags);
            b->setMassProps(desc.mass, o->unitInertia * desc.mass);
        }
        b->updateInertiaTensor();
        // Spinning props would gain nothing visible from gyroscopic terms, and they cost.
        b->setFlags(b->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        b->setDamping(desc.linearDamping, desc.angularDamping);
        b->setLinearFactor(ToBt(desc.linearFactor));
        b->setAngularFactor(ToBt(desc.angularFactor));
        // The flag is all that is needed here: addRigidBody gives world gravity to a dynamic body
        // without it. With the flag set, later changes of world gravity pass the body by.
        if (desc.useGravity) b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        else {
            b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->setGravity(btVector3(0, 0, 0));
        }
        b->setLinearVelocity(linear);
        b->setAngularVelocity(angular);
    } else {
        // A plain object has no velocity or mass. It takes part in collisions and queries, and
        // moves only when SetPose places it.
        if (!o->object) {
            o->ownedObject = std::make_unique<btCollisionObject>();
            o->object = o->ownedObject.get();
        }
        btCollisionObject* c = o->object;
        c->setCollisionShape(o->shape.get());
        c->setWorldTransform(pose);
        c->setInterpolationWorldTransform(pose);
        c->setFriction(desc.friction);
        c->setRestitution(desc.restitution);
        // A body's trigger rides along with it; the world places it every step.
        int flags = desc.rigidbody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        // Contacts are still found, so CollectContacts can report them, but the solver pushes
        // nobody apart.
        if (desc.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        c->setCollisionFlags(flags);
    }
    o->object->setUserPointer(o);
    AddToWorld(o);
    Index(o);
    // Comes after BuildShapes because the sweep sizes are taken from the new shape.
    if (o->body) SetContinuous(o, desc.continuous);
    (void)oldShape;
    (void)oldChildren;
}

void BulletBackend::AddToWorld(BackendObject* o) {
    if (o->body) {
        _world->addRigidBody(o->body);
        if (o->kind == BodyKind::Kinematic) {
            // A kinematic body is moved from outside, so Bullet must not put it to sleep for
            // standing still.
            o->body->forceActivationState(DISABLE_DEACTIVATION);
            // Bullet works out a kinematic body's velocity from the gap between these two
            // transforms. Closing the gap keeps it from starting with a jump.
            o->body->setInterpolationWorldTransform(o->body->getWorldTransform());
        } else if (!o->useGravity) {
            o->body->setGravity(btVector3(0, 0, 0));
        }
        // _bodies lists the bodies now in the world, for Step; bodyIndex is the place in it, or -1
        // when absent.
        if (o->bodyIndex < 0) {
            o->bodyIndex = static_cast<int>(_bodies.size());
            _bodies.push_back(o);
        }
    } else {
        _world->addCollisionObject(o->object);
        // Bullet skips a pair when both sides are inactive, and a trigger that rides on a body has
        // to go on being tested.
        if (o->rigidbody) o->object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void BulletBackend::RemoveFromWorld(BackendObject* o) {
    if (o->body) {
        _world->removeRigidBody(o->body);
        if (o->bodyIndex >= 0) {
            // The last body fills the gap: removing A from A, B, C leaves C, B, with C at index 0.
            // The order is not kept. When the object is itself the last one, it is written over
            // itself and then dropped, so its index is reset only at the end.
            BackendObject* last = _bodies.back();
            _bodies[static_cast<size_t>(o->bodyIndex)] = last;
            last->bodyIndex = o->bodyIndex;
            _bodies.pop_back();
            o->bodyIndex = -1;
        }
    } else if (o->object) {
        _world->removeCollisionObject(o->object);
    }
}

// Maps each collider to its object and its child number, which ChildOf uses to find the shape
// again. Null colliders are left out, and a collider indexed before now belongs to this object.
void BulletBackend::Index(BackendObject* o) {
    for (size_t i = 0; i < o->colliders.size(); ++i)
        if (o->colliders[i]) _colliderIndex[o->colliders[i]] = {o, static_cast<int>(i)};
}

void BulletBackend::Unindex(BackendObject* o) {
    for (Collider* c : o->colliders) {
        auto it = _colliderIndex.find(c);
        // A collider may have been indexed by another object in the meantime; that newer entry has
        // to stay.
        if (it != _colliderIndex.end() && it->second.first == o) _colliderIndex.erase(it);
    }
}

// Logs a call on a handle that leads nowhere. Generation 0 means the handle was never set: SetPose
// with kind "object" reads "SetPose on no object", and with any other generation "SetPose on a
// destroyed object".
void BulletBackend::Refuse(std::uint32_t slot, std::uint32_t generation, const char* kind, const char* operation) {
    Debug::LogError(std::string("Physics: ") + operation + (generation ? " on a destroyed " : " on no ") + kind +
                    " (slot " + std::to_string(slot) + ", generation " + std::to_string(generation) + ")");
}

ObjectHandle BulletBackend::CreateObject(const ObjectDesc& desc) {
    auto owned = std::make_unique<BackendObject>();
    BackendObject* o = owned.get();
    // The object is already in the world before it has a handle. Bullet and the index point at it
    // by address, which stays the same when the owning pointer moves into the table.
    Configure(o, desc);
    return _objects.Add(std::move(owned));
}

void BulletBackend::RebuildObject(ObjectHandle h, const ObjectDesc& desc) {
    // A body stays a body (joints hold on to it); everything else may change.
    if (BackendObject* o = Live(h, "RebuildObject")) Configure(o, desc);
}

// Detaches any joints, leaves the world and the index, and only then frees the object. Joints that
// held it stay in their table as detached entries, so their handles remain valid for DestroyJoint.
void BulletBackend::DestroyObject(ObjectHandle h) {
    BackendObject* o = Live(h, "DestroyObject");
    if (!o) return;
    if (o->joints > 0) {
        // The library would keep stepping the joint against a freed body: take it out first.
        _joints.ForEach([&](JointHandle jh, BackendJoint& j) {
            // A joint holds two bodies at most and may be detached already, so only the live ones
            // that name this object are released.
            if (j.detached || (j.a != h && j.b != h)) return;
            Debug::LogError("Physics: an object went while joint (slot " + std::to_string(jh.slot) +
                            ") still held it; the joint no longer acts");
            Release(&j);
        });
    }
    RemoveFromWorld(o);
    Unindex(o);
    // Frees the Bullet object and its shapes, so nothing in the world may point at them by now.
    // The check below counts detached joints too: they must be destroyed before the last object
    // for the world to start over.
    _objects.Remove(h);
    // The library orders pairs, manifolds and solver rows by ids it keeps counting across
    // objects; an emptied world starts over, so a scene plays the same whatever came before.
    if (_objects.Size() == 0 && _joints.Size() == 0) BuildWorld();
}

void BulletBackend::SetPose(ObjectHandle h, Vector3 position, Quaternion rotation, PoseMode mode) {
    BackendObject* o = Live(h, "SetPose");
    if (!o) return;
    btTransform pose = ToBt(position, rotation.Normalized());
    // The caller speaks of the object's own frame; Bullet wants the frame at the centre of mass.
    if (!o->centred) pose = pose * o->principal;
    if (o->body) {
        if (mode == PoseMode::KinematicTarget && o->kind == BodyKind::Kinematic) {
            // Only the world transform moves. The next step takes the gap to the old one as the
            // body's velocity, so it pushes what it meets instead of just appearing there.
            o->body->setWorldTransform(pose);
        } else {
            o->body->setCenterOfMassTransform(pose);
            // A sleeping body would otherwise stay in the air where it was put.
            if (o->kind == BodyKind::Dynamic) o->body->activate(true);
        }
    } else {
        o->object->setWorldTransform(pose);
        o->object->setInterpolationWorldTransform(pose);
    }
    // Brings the bounds up to date at once, so queries made before the next step find the object
    // in its new place.
    _world->updateSingleAabb(o->object);
}

void BulletBackend::GetPose(ObjectHandle h, Vector3& position, Quaternion& rotation) const {
    const BackendObject* o = Live(h, "GetPose");
    if (!o) { position = Vector3::zero(); rotation = Quaternion(); return; }
    const btTransform& world = o->object->getWorldTransform();
    if (o->centred) {
        position = FromBt(world.getOrigin());
        rotation = FromBt(world.getRotation());
        return;
    }
    // Undoes the product in SetPose: world is pose times principal, and the inverse takes
    // principal off again.
    btTransform t = world * o->principalInverse;
    position = FromBt(t.getOrigin());
    rotation = FromBt(t.getRotation());
}

void BulletBackend::SetLayer(ObjectHandle h, int layer) {
    BackendObject* o = Live(h, "SetLayer");
    if (!o) return;
    // Out and in again, so that the filter judges this object's pairs anew with the changed layer.
    RemoveFromWorld(o);
    o->layer = layer;
    AddToWorld(o);
}

// ---- bodies -------------------------------------------------------------------------------------------

Vector3 BulletBackend::LinearVelocity(ObjectHandle h) const {
    const BackendObject* o = Live(h, "LinearVelocity");
    if (!o) return Vector3::zero();
    return o->body ? FromBt(o->body->getLinearVelocity()) : Vector3::zero();
}

Vector3 BulletBackend::AngularVelocity(ObjectHandle h) const {
    const BackendObject* o = Live(h, "AngularVelocity");
    if (!o) return Vector3::zero();
    return o->body ? FromBt(o->body->getAngularVelocity()) : Vector3::zero();
}

// Velocity is that of the centre of mass, where Bullet's frame sits. Kinematic bodies and plain
// objects ignore the call. Setting zero does not wake a sleeping body; other values do.
void BulletBackend::SetLinearVelocity(ObjectHandle h, Vector3 v) {
    BackendObject* o = Live(h, "SetLinearVelocity");
    if (!o) return;
    if (!o->body || o->kind != BodyKind::Dynamic) return;
    o->body->setLinearVelocity(ToBt(v));
    if (v != Vector3::zero()) o->body->activate(true);
}

void BulletBackend::SetAngularVelocity(ObjectHandle h, Vector3 v) {
    BackendObject* o = Live(h, "SetAngularVelocity");
    if (!o) return;
    if (!o->body || o->kind != BodyKind::Dynamic) return;
    o->body->setAngularVelocity(ToBt(v));
    if (v != Vector3::zero()) o->body->activate(true);
}

void BulletBackend::ApplyForce(ObjectHandle h, Vector3 force, Vector3 torque) {
    BackendObject* o = Live(h, "ApplyForce");
    if (!o) return;
    if (!o->body || o->kind != BodyKind::Dynamic) return;
    // The body has to be awake, or the step would pass over it. Forces add up until the next step,
    // which uses and then clears them.
    o->body->activate(true);
    o->body->applyCentralForce(ToBt(force));
    o->body->applyTorque(ToBt(torque));
}

void BulletBackend::ApplyImpulse(ObjectHandle h, Vector3 impulse, Vector3 angularImpulse) {
    BackendObject* o = Live(h, "ApplyImpulse");
    if (!o) return;
    if (!o->body || o->kind != BodyKind::Dynamic) return;
    o->body->activate(true);
    // Unlike a force, an impulse changes the velocity at once, whatever the length of the next
    // step.
    o->body->applyCentralImpulse(ToBt(impulse));
    o->body->applyTorqueImpulse(ToBt(angularImpulse));
}

void BulletBackend::SetMass(ObjectHandle h, float mass) {
    BackendObject* o = Live(h, "SetMass");
    if (!o) return;
    // Noted for kinematic bodies as well: SetKinematic gives it back when they turn dynamic.
    o->mass = mass;
    if (!o->body || o->kind != BodyKind::Dynamic) return;
    // Inertia grows in proportion to mass: 0.4 per unit at mass 5 is 2. The shape need not be
    // measured again.
    o->body->setMassProps(mass, o->unitInertia * mass);
    o->body->updateInertiaTensor();
}

// Switches a body between being moved by the solver and being moved from outside. It stops in
// either case. Does nothing for plain objects or when the kind is already right.
void BulletBackend::SetKinematic(ObjectHandle h, bool kinematic) {
    BackendObject* o = Live(h, "SetKinematic");
    if (!o) return;
    if (!o->body || (o->kind == BodyKind::Kinematic) == kinematic) return;
    btRigidBody* b = o->body;
    // Bullet decides a body's gravity and collision group as it is added, so a change of kind has
    // to go out and in again.
    RemoveFromWorld(o);
    int flags = b->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    if (kinematic) {
        o->kind = BodyKind::Kinematic;
        // Zero mass too: the solver moves a kinematic body that still has one.
        b->setMassProps(0, btVector3(0, 0, 0));
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        o->kind = BodyKind::Dynamic;
        b->setCollisionFlags(flags);
        b->setMassProps(o->mass, o->unitInertia * o->mass);
    }
    b->updateInertiaTensor();
    b->clearForces();
    AddToWorld(o);
    if (!kinematic) {
        // AddToWorld disabled deactivation while the body was kinematic, and setActivationState
        // cannot leave that state; only the forced call can. The idle timer starts afresh too.
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0);
    }
}

void BulletBackend::SetGravityEnabled(ObjectHandle h, bool enabled) {
    BackendObject* o = Live(h, "SetGravityEnabled");
    if (!o) return;
    // Stored for objects without a body too, where it has no effect.
    o->useGravity = enabled;
    if (!o->body) return;
    if (enabled) {
        o->body->setFlags(o->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // The body stays in the world, so nothing else would hand it the current gravity.
        o->body->setGravity(_gravity);
    } else {
        // The flag keeps a later SetGravity from writing over the zero set below.
        o->body->setFlags(o->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o->body->setGravity(btVector3(0, 0, 0));
    }
    o->body->activate(true);
}

void BulletBackend::SetDamping(ObjectHandle h, float linear, float angular) {
    BackendObject* o = Live(h, "SetDamping");
    if (!o) return;
    if (o->body) o->body->setDamping(linear, angular);
}

void BulletBackend::SetFactors(ObjectHandle h, Vector3 linear, Vector3 angular) {
    BackendObject* o = Live(h, "SetFactors");
    if (!o) return;
    if (!o->body) return;
    // Factors scale the motion along each axis: (1, 0, 1) keeps a body from being moved along y by
    // forces and contacts.
    o->body->setLinearFactor(ToBt(linear));
    o->body->setAngularFactor(ToBt(angular));
}

void BulletBackend::SetContinuous(ObjectHandle h, bool continuous) {
    if (BackendObject* o = Live(h, "SetContinuous")) SetContinuous(o, continuous);
}

void BulletBackend::SetContinuous(BackendObject* o, bool continuous) {
    if (!o->body) return;
    if (!continuous) {
        // Zero is Bullet's value for no sweeping at all.
        o->body->setCcdMotionThreshold(0);
        return;
    }
    btVector3 lo, hi;
    o->shape->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * 0.5f;
    // The smallest half extent is the thinnest way through the shape. A box with half extents 0.5,
    // 0.2 and 1 gives 0.2, and a swept sphere of 0.16 that fits inside it. The floor of 0.001
    // keeps a flat shape from reaching zero, which would switch sweeping off.
    btScalar r = std::max(btScalar(1e-3), std::min({half.x(), half.y(), half.z()}));
    // Sweep once the body moves more than its own thickness in a step.
    o->body->setCcdMotionThreshold(r);
    o->body->setCcdSweptSphereRadius(r * 0.8f);
}

void BulletBackend::Wake(ObjectHandle h) {
    BackendObject* o = Live(h, "Wake");
    if (!o) return;
    if (o->body && o->kind == BodyKind::Dynamic) o->body->activate(true);
}

void BulletBackend::Sleep(ObjectHandle h) {
    BackendObject* o = Live(h, "Sleep");
    if (!o) return;
    if (!o->body || o->kind != BodyKind::Dynamic) return;
    // Stopped first, so that the body starts from rest when something wakes it.
    o->body->setLinearVelocity(btVector3(0, 0, 0));
    o->body->setAngularVelocity(btVector3(0, 0, 0));
    o->body->setActivationState(ISLAND_SLEEPING);
}

bool BulletBackend::IsSleeping(ObjectHandle h) const {
    const BackendObject* o = Live(h, "IsSleeping");
    if (!o) return false;
    // A body that is merely about to fall asleep still counts as awake.
    return o->body && o->body->getActivationState() == ISLAND_SLEEPING;
}

Vector3 BulletBackend::WorldCenterOfMass(ObjectHandle h) const {
    const BackendObject* o = Live(h, "WorldCenterOfMass");
    if (!o) return Vector3::zero();
    // For a body, or an object with one shape, Bullet's origin is the centre of the mass or shape.
    // For other compounds principal is the identity, and this is the object's own origin.
    return FromBt(o->object->getWorldTransform().getOrigin());
}

void BulletBackend::Inertia(ObjectHandle h, Vector3& diagonal, Quaternion& rotation) const {
    const BackendObject* o = Live(h, "Inertia");
    if (!o) { diagonal = Vector3(1, 1, 1); rotation = Quaternion(); return; }
    // Worked out from the stored mass, so a kinematic body reports the inertia it would have when
    // dynamic. The rotation leads from the principal axes to the object's frame.
    diagonal = FromBt(o->unitInertia * o->mass);
    rotation = FromBt(o->principal.getRotation());
}

// Multiplies a world vector by the inertia tensor or its inverse: angular velocity to angular
// momentum, or back. Objects the solver does not move give zero.
Vector3 BulletBackend::ApplyInertia(ObjectHandle h, Vector3 v, bool inverse) const {
    const BackendObject* o = Live(h, "ApplyInertia");
    if (!o) return Vector3::zero();
    if (!o->body || o->kind != BodyKind::Dynamic) return Vector3::zero();
    if (inverse) return FromBt(o->body->getInvInertiaTensorWorld() * ToBt(v));
    const btMatrix3x3& basis = o->object->getWorldTransform().getBasis();
    // The tensor is diagonal only on the principal axes: turn the vector into them, scale each
    // component, and turn it back.
    btVector3 local = basis.transpose() * ToBt(v);
    local *= o->unitInertia * o->mass;
    return FromBt(basis * local);
}

// Finds the shape of one collider and where it stands in the world. The shape still belongs to the
// object and is gone after a rebuild. On false, shape is not set and world may have been written.
bool BulletBackend::ChildOf(const Collider* c, const btCollisionShape*& shape, btTransform& world) const {
    auto it = _colliderIndex.find(c);
    if (it == _colliderIndex.end()) return false;
    const BackendObject* o = it->second.first;
    world = o->object->getWorldTransform();
    if (o->compound) {
        auto* compound = static_cast<const btCompoundShape*>(o->shape.get());
        int i = it->second.second;
        if (i >= compound->getNumChildShapes()) return false;
        world = world * compound->getChildTransform(i);
        shape = compound->getChildShape(i);
    } else {
        shape = o->shape.get();
    }
    return true;
}

bool BulletBackend::ClosestPoint(const Collider* c, Vector3 point, Vector3& closest) const {
    const btCollisionShape* shape = nullptr;
    btTransform world;
    // The cast below is valid only for a convex shape, so that is checked first. On failure
    // closest is left as it was.
    if (!ChildOf(c, shape, world) || !shape->isConvex()) return false;
    btVector3 out;
    if (!BulletQueries::ClosestPoint(static_cast<const btConvexShape*>(shape), world, ToBt(point), out)) return false;
    closest = FromBt(out);
    return true;
}

void BulletBackend::ColliderBounds(const Collider* c, Vector3& min, Vector3& max) const {
    const btCollisionShape* shape = nullptr;
    btTransform world;
    if (!ChildOf(c, shape, world)) {
        min = max = Vector3::zero();
        return;
    }
    btVector3 lo, hi;
    // These bounds are aligned with the world axes and include the collision margin, so a hull's
    // reach slightly past its points.
    shape->getAabb(world, lo, hi);
    min = FromBt(lo);
    max = FromBt(hi);
}

// ---- joints -------------------------------------------------------------------------------------------

JointHandle BulletBackend::CreateJoint(const JointDesc& desc) {
    BackendObject* a = Live(desc.bodyA, "CreateJoint");
    if (!a || !a->body) return {};
    BackendObject* b = nullptr;
    if (desc.bodyB) {
        b = Live(desc.bodyB, "CreateJoint");
        if (!b) return {};
        // An object without a body cannot be held by a constraint, so the joint is tied to the
        // world. Anchor and frame B are then world coordinates, because the fixed body stands at
        // the origin.
        if (!b->body) b = nullptr;
    }
    auto owned = std::make_unique<BackendJoint>();
    BackendJoint* j = owned.get();
    j->kind = desc.kind;
    j->a = desc.bodyA;
    if (b) j->b = desc.bodyB;
    btRigidBody* ra = a->body;
    // Anchors come in the object's frame and Bullet counts from the centre of mass. With the
    // centre at (0, 1, 0) and no rotation, an anchor at (0, 3, 0) becomes (0, 2, 0).
    j->frameInA = a->principalInverse * ToBt(desc.anchorA, desc.frameA);
    btRigidBody* rb = b ? b->body : &btTypedConstraint::getFixedBody();
    btTransform frameInB = b ? b->principalInverse * ToBt(desc.anchorB, desc.frameB) : ToBt(desc.anchorB, desc.frameB);
    // The counts tell DestroyObject whether it has to look for joints. Release takes them back, so
    // no path after this may leave without storing the joint.
    ++a->joints;
    if (b) ++b->joints;
    if (desc.kind == JointDesc::Kind::Spring) {
        j->spring = std::make_unique<BulletSpringAction>(ra, b ? rb : nullptr, j->frameInA.getOrigin(),
                                                         frameInB.getOrigin());
        // A spring is an action and not a constraint, so the world has no switch for this; both
        // bodies are told to ignore each other instead.
        if (b && !desc.collideConnected) {
            ra->setIgnoreCollisionCheck(rb, true);
            rb->setIgnoreCollisionCheck(ra, true);
        }
        _world->addAction(j->spring.get());
    } else {
        j->constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*ra, *rb, j->frameInA, frameInB, RO_XYZ);
        // The solver writes the joint's load into this member, and JointLoad reads it. It has to
        // live as long as the constraint.
        j->constraint->setJointFeedback(&j->feedback);
        _world->addConstraint(j->constraint.get(), !desc.collideConnected);
        ra->activate(true);
        if (b) rb->activate(true);
    }
    JointHandle h = _joints.Add(std::move(owned));
    // Limits, springs and motors are set by the same code that changes them later, which needs the
    // handle.
    UpdateJointDrives(h, desc);
    return h;
}

void BulletBackend::UpdateJointDrives(JointHandle h, const JointDesc& desc) {
    BackendJoint* j = Live(h, "UpdateJointDrives");
    if (!j || j->detached) return;
    if (j->spring) {
        j->spring->SetSpring(desc.spring, desc.damper, desc.minDistance, desc.maxDistance, desc.tolerance);
        return;
    }
    auto* c = j->constraint.get();
    if (!c) return;
    btVector3 angles = EulerXYZ(ToBt(desc.targetRotation));
    // Axes 0 to 2 are the shifts along x, y, z and 3 to 5 the turns about them, so axis 4 takes
    // angles[1]. In Bullet equal limits lock an axis, and a lower limit above the upper one frees
    // it.
    for (int i = 0; i < 6; ++i) {
        c->setLimit(i, desc.lower[i], desc.upper[i]);
        c->setBounce(i, desc.bounce[i]);
        c->enableSpring(i, desc.drive[i]);
        if (desc.drive[i]) {
            c->setStiffness(i, desc.stiffness[i]);
            c->setDamping(i, desc.damping[i]);
            c->setEquilibriumPoint(i, i < 3 ? desc.targetPosition[i] : angles[i - 3]);
        }
        c->enableMotor(i, desc.motor[i]);
        if (desc.motor[i]) {
            c->setTargetVelocity(i, desc.motorVelocity[i]);
            c->setMaxMotorForce(i, desc.motorForce[i]);
        }
    }
    // A sleeping body would not notice the new limits or drives.
    if (BackendObject* a = _objects.Get(j->a)) a->body->activate(true);
}

// Takes the joint out of the world but leaves its entry in the table. A second call does nothing,
// so DestroyObject, DestroyJoint and the destructor may all reach the same joint. Bodies still
// held must be alive, because removing a constraint touches them.
void BulletBackend::Release(BackendJoint* j) {
    if (j->detached) return;
    j->detached = true;
    BackendObject* a = _objects.Get(j->a);
    BackendObject* b = _objects.Get(j->b);
    if (j->spring) {
        _world->removeAction(j->spring.get());
        if (a && b) {
            a->body->setIgnoreCollisionCheck(b->body, false);
            b->body->setIgnoreCollisionCheck(a->body, false);
        }
    }
    if (j->constraint) {
        _world->removeConstraint(j->constraint.get());
        if (a) a->body->activate(true);
        if (b) b->body->activate(true);
    }
    if (a) --a->joints;
    if (b) --b->joints;
}

void BulletBackend::DestroyJoint(JointHandle h) {
    BackendJoint* j = Live(h, "DestroyJoint");
    if (!j) return;
    // Nothing happens here for a joint already detached by the loss of a body; only its entry
    // goes.
    Release(j);
    _joints.Remove(h);
}

// Gives the load on body A in world axes, as the last step left it. A spring pulls between two
// points and reports no torque. A detached joint or a bad handle gives zero for both.
void BulletBackend::JointLoad(JointHandle h, Vector3& force, Vector3& torque) const {
    force = torque = Vector3::zero();
    const BackendJoint* j = Live(h, "JointLoad");
    if (!j || j->detached) return;
    if (j->spring) {
        force = FromBt(j->spring->LastForce());
        return;
    }
    const BackendObject* a = _objects.Get(j->a);
    if (!a) return;
    btVector3 f = j->feedback.m_appliedForceBodyA;
    // The solver reports torque about A's centre of mass; the joint carries it about its anchor.
    const btTransform& com = a->body->getCenterOfMassTransform();
    btVector3 arm = com.getBasis() * j->frameInA.getOrigin();
    // A force of (0, 10, 0) at an arm of (1, 0, 0) makes a torque of (0, 0, 10) about the centre.
    // If that is all the solver reports, the joint itself carries none.
    btVector3 t = j->feedback.m_appliedTorqueBodyA - arm.cross(f);
    force = FromBt(f);
    torque = FromBt(t);
}

// ---- queries ------------------------------------------------------------------------------------------

float BulletBackend::Reach(Vector3 origin, float maxDistance) const {
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    _broadphase->getBroadphaseAabb(lo, hi);
    btVector3 o = ToBt(origin);
    btScalar far = 0;
    for (int i = 0; i < 8; ++i) {
        // The three bits of i choose low or high on each axis: 5 is high x, low y, high z. With
        // bounds from (-10, 0, -10) to (10, 5, 10) and the origin at zero, the farthest corner is
        // 15 away and the result is 16.
        btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        far = std::max(far, (corner - o).length());
    }
    return far + 1;
}

bool BulletBackend::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                            QueryHit& hit) const {
    float length = Reach(origin, maxDistance);
    if (length <= 0) return false;
    // The direction has to be of unit length, or the end point would not lie at the given
    // distance.
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    return BulletQueries::Raycast(*_world, from, to, length, filter, hit);
}

void BulletBackend::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                               std::vector<QueryHit>& hits) const {
    float length = Reach(origin, maxDistance);
    // Cleared before the early return, so a cast without length leaves no hits from an earlier
    // call.
    hits.clear();
    if (length <= 0) return;
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    BulletQueries::RaycastAll(*_world, from, to, length, filter, hits);
}

bool BulletBackend::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                               const QueryFilter& filter, QueryHit& hit) const {
    // An endless cast goes one radius further, to let the whole sphere pass the far side of the
    // world.
    float length = Reach(origin, maxDistance) + (std::isfinite(maxDistance) ? 0 : radius);
    if (length <= 0) return false;
    // A sphere this small is cast as a ray. The length is finite by now, so Reach hands it back
    // unchanged.
    if (radius <= 1e-5f) return Raycast(origin, direction, length, filter, hit);
    btVector3 from = ToBt(origin), to = ToBt(origin + direction * length);
    return BulletQueries::SphereCast(*_world, radius, from, to, length, filter, hit);
}

void BulletBackend::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                  std::vector<Collider*>& out) const {
    out.clear();
    BulletQueries::OverlapSphere(*_world, ToBt(center), radius, filter, out);
}

} // namespace bullet
} // namespace platform
