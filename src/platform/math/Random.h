// The engine's shared random stream for gameplay (spawns, shakes, effects).
// Deterministic after InitState; seeded from the clock at start-up otherwise. Main thread only:
// anything off the main thread or needing its own stream uses a SystemRandom.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/SystemRandom.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

class Random {
public:
    Random() = delete;

    static void InitState(int seed);
    // Saves and restores the stream, e.g. to replay a level exactly.
    static SystemRandom::State GetState();
    static void SetState(SystemRandom::State state);

    // Uniform in [0, 1], both ends included.
    static float Value();
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, maxExclusive); min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    static Vector3 InsideUnitSphere();
    static Vector3 OnUnitSphere();
    static Vector2 InsideUnitCircle();
    static Quaternion RotationUniform();

    // A number for an object's own random stream (an effect's particles): 1, 2, 3... counted
    // from the last InitState, so what is built after a seeding draws the same streams whatever
    // was built before it. Does not touch the shared stream.
    static int NextStreamNumber();
};

} // namespace platform
