// One point of a contact between two colliders, as seen by the side that receives it.
// Plain value; the collider pointers are valid during the callback that delivers it.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {

class Collider;

struct ContactPoint {
    Vector3 point;                     // world position
    Vector3 normal;                    // unit, pointing from the other collider toward this one
    float separation = 0;              // metres; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

} // namespace platform
