// Ray, sphere-sweep, sphere-overlap and closest-point queries against a Bullet collision world,
// honouring the engine's layer masks (per compound child) and trigger option. Main thread only.
#pragma once

#include "platform/physics/PhysicsBackend.h"

#include <btBulletCollisionCommon.h>

#include <vector>

namespace platform::bullet {

class BulletQueries {
public:
    // `to` is the far end; distances come back along from->to, `length` long.
    static bool Raycast(const btCollisionWorld& world, const btVector3& from, const btVector3& to, float length,
                        const QueryFilter& filter, QueryHit& hit);
    static void RaycastAll(const btCollisionWorld& world, const btVector3& from, const btVector3& to, float length,
                           const QueryFilter& filter, std::vector<QueryHit>& hits);
    static bool SphereCast(const btCollisionWorld& world, float radius, const btVector3& from, const btVector3& to,
                           float length, const QueryFilter& filter, QueryHit& hit);
    static void OverlapSphere(const btCollisionWorld& world, const btVector3& center, float radius,
                              const QueryFilter& filter, std::vector<Collider*>& out);
    // Nearest point of a convex shape to `point`; false when the point is inside.
    static bool ClosestPoint(const btConvexShape* shape, const btTransform& world, const btVector3& point,
                             btVector3& closest);
};

} // namespace platform::bullet
