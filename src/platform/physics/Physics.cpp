/*
 * Static front to the current physics world. Queries fetch that world with its pending work
 * flushed, reject unusable arguments, pass a unit direction and a filter built by the world to the
 * backend, and turn the raw results into what callers get. The shorter overloads and the line and
 * check variants forward to the fuller ones, so argument checks live in one place per kind of
 * query. Settings go straight to the world without a flush. Nothing is stored here, so without a
 * world setters do nothing and getters answer with fixed defaults.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Bodies and colliders are queued and built at a flush, so a query that skipped this could miss an
// object added since the last step. Returns null when there is no world.
PhysicsWorld* ReadyWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (w) w->Flush();
    return w;
}

// The transform is the body's when the collider has one, so a hit on a child collider of a
// compound reports the body's object; the collider's own transform serves only for colliders
// without a body.
RaycastHit ToHit(const QueryHit& q) {
    RaycastHit h;
    h.collider = q.collider;
    h.rigidbody = q.collider ? q.collider->AttachedRigidbody() : nullptr;
    h.transform = h.rigidbody ? h.rigidbody->GetTransform() : (q.collider ? q.collider->GetTransform() : nullptr);
    h.point = q.point;
    h.normal = q.normal;
    h.distance = q.distance;
    return h;
}

// Guards normalization: a direction must be longer than about 1e-6, and one with a NaN component
// fails the comparison too. Zero and infinite distances pass. NaN needs its own test because !(NaN
// < 0) is true.
bool Usable(Vector3 direction, float maxDistance) {
    return direction.SqrMagnitude() > 1e-12f && !(maxDistance < 0) && !std::isnan(maxDistance);
}

} // namespace

// On false, hit keeps its earlier contents, so test the result before reading it. Since the
// direction is normalized, distances are in world units: direction (0, 0, 5) with maxDistance 10
// reaches 10 units, not 50.
bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction query) {
    PhysicsWorld* w = ReadyWorld();
    if (!w || !Usable(direction, maxDistance)) return false;
    QueryHit q;
    if (!w->Backend().Raycast(origin, direction.Normalized(), maxDistance, w->Filter(layerMask, query), q)) return false;
    hit = ToHit(q);
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction query) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, query);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction query) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggerInteraction query) {
    std::vector<RaycastHit> out;
    PhysicsWorld* w = ReadyWorld();
    if (!w || !Usable(direction, maxDistance)) return out;
    std::vector<QueryHit> hits;
    w->Backend().RaycastAll(origin, direction.Normalized(), maxDistance, w->Filter(layerMask, query), hits);
    // Ties may come out in either order, as std::sort is not stable.
    std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) { return a.distance < b.distance; });
    out.reserve(hits.size());
    for (auto& h : hits) out.push_back(ToHit(h));
    return out;
}

// The difference serves as direction and its length as reach: from (0, 0, 0) to (0, 3, 4) casts
// along (0, 0.6, 0.8) for 5 units. Coinciding ends give no direction, hence false.
bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask,
                       QueryTriggerInteraction query) {
    Vector3 d = end - start;
    return Raycast(start, d, hit, d.Magnitude(), layerMask, query);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         std::uint32_t layerMask, QueryTriggerInteraction query) {
    PhysicsWorld* w = ReadyWorld();
    // Written as !(radius >= 0) so that NaN is refused along with negative radii; zero is allowed.
    if (!w || !Usable(direction, maxDistance) || !(radius >= 0)) return false;
    QueryHit q;
    if (!w->Backend().SphereCast(origin, radius, direction.Normalized(), maxDistance, w->Filter(layerMask, query), q))
        return false;
    hit = ToHit(q);
    return true;
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                         QueryTriggerInteraction query) {
    return SphereCast(ray.origin, radius, ray.direction, hit, maxDistance, layerMask, query);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction query) {
    std::vector<Collider*> out;
    PhysicsWorld* w = ReadyWorld();
    if (!w || !(radius >= 0)) return out;
    w->Backend().OverlapSphere(center, radius, w->Filter(layerMask, query), out);
    return out;
}

// Gathers the full overlap list just to test it for emptiness, so it costs as much as
// OverlapSphere.
bool Physics::CheckSphere(Vector3 center, float radius, std::uint32_t layerMask, QueryTriggerInteraction query) {
    return !OverlapSphere(center, radius, layerMask, query).empty();
}

Vector3 Physics::Gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Gravity() : Vector3(0, -9.81f, 0);
}

// A value set while no world exists is dropped, not kept for the next one; Gravity() then still
// answers (0, -9.81, 0).
void Physics::SetGravity(Vector3 gravity) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(gravity);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->QueriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetQueriesHitTriggers(hit);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

// Without a world the answer is false, meaning the pair is not ignored.
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->GetIgnoreLayerCollision(layerA, layerB);
}

int Physics::DefaultSolverIterations() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->SolverIterations() : 10;
}

void Physics::SetDefaultSolverIterations(int iterations) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetSolverIterations(iterations);
}

// Call this after moving a Transform by hand when a query must see the new place before the next
// step.
void Physics::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

} // namespace platform
