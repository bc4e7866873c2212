// One live particle of a ParticleSystem, in world space; what the renderer draws.
// Plain value, main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {

struct Particle {
    Vector3 position;      // world
    Vector3 velocity;      // world, m/s
    float size = 1;        // diameter, world units, after size over lifetime
    Color color;           // after colour over lifetime
    float age = 0;         // seconds since birth
    float lifetime = 1;    // seconds it lives
};

} // namespace platform
