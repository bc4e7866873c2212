/*
 * Answers ray, sphere-sweep, sphere-overlap and closest-point queries. The world queries hand
 * Bullet a callback that filters twice: whole objects by trigger flag and merged layer bits, then
 * the child that was hit by its own layer. Ray and sweep callbacks record distance as a fraction
 * of the path, which the public functions multiply by length, so length must equal the distance
 * between the two end points. ClosestPoint needs no world and works on a single convex shape.
 */
#include "platform/backend/bullet/BulletQueries.h"

#include "platform/backend/bullet/BulletConvert.h"
#include "platform/backend/bullet/BulletObject.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>

namespace platform::bullet {

namespace {

const BackendObject* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const BackendObject*>(o->getUserPointer()) : nullptr;
}

// A coarse test before any shape is examined. For a compound with children on layers 3 and 5,
// layerBits is 0x28, so a mask of 0x08 lets the object through and ChildPasses must still turn
// away the child on layer 5.
bool ObjectPasses(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    const BackendObject* b = OwnerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!b) return false;
    if (b->trigger && !filter.hitTriggers) return false;
    return (b->layerBits & filter.layerMask) != 0;
}

// Child index of a hit: compounds report it as the "triangle" of part -1.
int ChildIndex(const BackendObject* b, const btCollisionWorld::LocalShapeInfo* info) {
    if (!b->compound || !info || info->m_shapePart != -1) return 0;
    return info->m_triangleIndex;
}

// Returns null both for an index outside the collider list and for a child whose layer is not in
// the mask, so callers treat either as no hit.
Collider* ChildPasses(const BackendObject* b, int child, const QueryFilter& filter) {
    if (child < 0 || child >= static_cast<int>(b->colliders.size())) return nullptr;
    if (((1u << (b->layers[static_cast<size_t>(child)] & 31)) & filter.layerMask) == 0) return nullptr;
    return b->colliders[static_cast<size_t>(child)];
}

// Keeps the closest accepted hit. Returning the current closest fraction lets Bullet skip whatever
// lies farther along the ray.
struct NearestRay final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    btVector3 from, to;
    QueryHit hit;
    NearestRay(const QueryFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectPasses(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // The fraction starts at 1, so a hit exactly at the far end is not reported.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const BackendObject* b = OwnerOf(r.m_collisionObject);
        Collider* c = b ? ChildPasses(b, ChildIndex(b, r.m_localShapeInfo), filter) : nullptr;
        if (!c) return m_closestHitFraction;
        // Lowered only after the child passed the filter; otherwise a rejected collider would hide
        // an accepted one behind it.
        m_closestHitFraction = r.m_hitFraction;
        // hasHit() tests this pointer, so Raycast would report a miss without it.
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.collider = c;
        hit.normal = FromBt(n.normalized());
        // Fraction 0.25 on a ray from x = 0 to x = 10 gives x = 2.5.
        hit.point = FromBt(from.lerp(to, r.m_hitFraction));
        hit.distance = r.m_hitFraction; // scaled by the caller
        return r.m_hitFraction;
    }
};

// Collects the accepted hits. m_closestHitFraction is left at its initial 1, so a near hit does
// not cut off farther ones.
struct EveryRay final : btCollisionWorld::RayResultCallback {
    const QueryFilter& filter;
    btVector3 from, to;
    std::vector<QueryHit>& hits;
    EveryRay(const QueryFilter& f, const btVector3& a, const btVector3& b, std::vector<QueryHit>& out)
        : filter(f), from(a), to(b), hits(out) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectPasses(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const BackendObject* b = OwnerOf(r.m_collisionObject);
        Collider* c = b ? ChildPasses(b, ChildIndex(b, r.m_localShapeInfo), filter) : nullptr;
        if (!c) return m_closestHitFraction;
        m_collisionObject = r.m_collisionObject;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        QueryHit h;
        h.collider = c;
        h.normal = FromBt(n.normalized());
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        h.distance = r.m_hitFraction;
        // Appended in the order Bullet reports them, which is not sorted by distance.
        hits.push_back(h);
        return m_closestHitFraction; // keep looking past this one
    }
};

// Closest hit of a moving sphere, with the same narrowing of the fraction as NearestRay.
struct NearestSweep final : btCollisionWorld::ConvexResultCallback {
    const QueryFilter& filter;
    QueryHit hit;
    bool found = false;
    explicit NearestSweep(const QueryFilter& f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectPasses(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // Touching at the very start: what the sphere already overlaps is not hit.
        if (r.m_hitFraction <= 0 || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const BackendObject* b = OwnerOf(r.m_hitCollisionObject);
        Collider* c = b ? ChildPasses(b, ChildIndex(b, r.m_localShapeInfo), filter) : nullptr;
        if (!c) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hit.collider = c;
        hit.normal = FromBt(n.normalized());
        // Despite the field's name, Bullet gives the contact point of a convex sweep in world
        // space, so it needs no transform.
        hit.point = FromBt(r.m_hitPointLocal);
        // This measures the travel of the sphere's centre, not the way to hit.point: with radius
        // 1, a wall 10 ahead and length 20, the fraction is about 0.45 and the final distance 9.
        hit.distance = r.m_hitFraction;
        found = true;
        return r.m_hitFraction;
    }
};

// Gathers the colliders that the probe touches, with the probe on either side of a reported
// contact.
struct Touching final : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* probe;
    std::vector<Collider*>& out;
    Touching(const QueryFilter& f, const btCollisionObject* p, std::vector<Collider*>& o) : filter(f), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return ObjectPasses(proxy, filter); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Points are reported a little before the shapes touch.
        if (cp.getDistance() > 0) return 0;
        // Bullet may order the pair either way, so the child index has to be taken from the same
        // side as the other object.
        bool otherIsFirst = w0->getCollisionObject() != probe;
        const btCollisionObject* other = otherIsFirst ? w0->getCollisionObject() : w1->getCollisionObject();
        const BackendObject* b = OwnerOf(other);
        if (!b) return 0;
        int child = b->compound ? (otherIsFirst ? index0 : index1) : 0;
        Collider* c = ChildPasses(b, child, filter);
        // One collider can yield several contact points, hence the search before adding.
        if (c && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0;
    }
};

} // namespace

// On a miss, hit keeps its previous contents.
bool BulletQueries::Raycast(const btCollisionWorld& world, const btVector3& from, const btVector3& to, float length,
                            const QueryFilter& filter, QueryHit& hit) {
    NearestRay cb(filter, from, to);
    world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit = cb.hit;
    hit.distance *= length;
    return true;
}

// Empties hits first, so a ray that meets nothing leaves an empty list.
void BulletQueries::RaycastAll(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                               float length, const QueryFilter& filter, std::vector<QueryHit>& hits) {
    hits.clear();
    EveryRay cb(filter, from, to, hits);
    world.rayTest(from, to, cb);
    for (auto& h : hits) h.distance *= length;
}

bool BulletQueries::SphereCast(const btCollisionWorld& world, float radius, const btVector3& from,
                               const btVector3& to, float length, const QueryFilter& filter, QueryHit& hit) {
    btSphereShape sphere(radius);
    NearestSweep cb(filter);
    // Both rotations are the identity because turning a sphere changes nothing; only the centre
    // moves.
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world.convexSweepTest(&sphere, a, b, cb, 0);
    if (!cb.found) return false;
    hit = cb.hit;
    hit.distance *= length;
    return true;
}

// Adds to out without clearing it, unlike RaycastAll; colliders already in the list are not added
// twice.
void BulletQueries::OverlapSphere(const btCollisionWorld& world, const btVector3& center, float radius,
                                  const QueryFilter& filter, std::vector<Collider*>& out) {
    // A zero or negative radius becomes 0.0001, so the probe keeps some volume.
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), center));
    Touching cb(filter, &probe, out);
    // contactTest is not a const method, hence the cast. The probe is passed in for this one test
    // and is not added to the world.
    const_cast<btCollisionWorld&>(world).contactTest(&probe, cb);
}

// Measures from a sphere of radius zero, in effect a point, to the shape. It returns false and
// leaves closest alone when the point is inside or on the surface.
bool BulletQueries::ClosestPoint(const btConvexShape* shape, const btTransform& world, const btVector3& point,
                                 btVector3& closest) {
    btSphereShape dot(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    // The order matters: the collector receives the point on the second shape, so swapping the two
    // would give back the query point.
    btGjkPairDetector gjk(&dot, shape, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = btTransform(btQuaternion::getIdentity(), point);
    in.m_transformB = world;
    btPointCollector result;
    gjk.getClosestPoints(in, result, nullptr);
    if (!result.m_hasResult || result.m_distance <= 0) return false;
    closest = result.m_pointInWorld;
    return true;
}

} // namespace platform::bullet
