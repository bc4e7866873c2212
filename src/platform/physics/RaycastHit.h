// Result of a ray or sphere query. Plain value; pointers are valid until objects are destroyed.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    // the collider's body, or null for a static collider
    Transform* transform = nullptr;    // the body's transform, else the collider's
    Vector3 point;                     // world; for a sphere cast, where the sphere touches
    Vector3 normal;                    // unit, surface normal at the point
    float distance = 0;                // along the ray from its origin, metres
};

} // namespace platform
