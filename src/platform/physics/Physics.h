// Scene queries and world settings of the running engine's physics world. Queries see the
// colliders as of the last step (plus objects built or teleported since); without a running
// engine they find nothing. Main thread only.
#pragma once

#include "platform/math/Ray.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace platform {

class Collider;

class Physics {
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    // Every layer but "Ignore Raycast".
    static constexpr std::uint32_t DefaultRaycastLayers = ~(1u << 2);

    // Nearest hit along the ray; colliders containing the origin are not hit.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Infinity,
                                              std::uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, std::uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere along the ray; colliders it overlaps at the start are not hit.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Infinity,
                           std::uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    // Every collider touching or inside the sphere, each once.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(Vector3 center, float radius, std::uint32_t layerMask = AllLayers,
                            QueryTriggerInteraction query = QueryTriggerInteraction::UseGlobal);

    // World settings; each new engine starts with the defaults.
    static Vector3 Gravity();                 // (0, -9.81, 0)
    static void SetGravity(Vector3 gravity);
    static bool QueriesHitTriggers();         // true
    static void SetQueriesHitTriggers(bool hit);
    // Layer pairs that make no contacts and raise no callbacks (queries are not affected).
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int DefaultSolverIterations();     // 10
    static void SetDefaultSolverIterations(int iterations);
    // Moves static colliders and kinematic bodies to their Transforms before the next query.
    static void SyncTransforms();
};

} // namespace platform
