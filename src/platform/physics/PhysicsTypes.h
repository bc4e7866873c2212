// Small value types of the physics module: force modes, body constraints, query options and the
// authored records of joints. Plain values, any thread; numeric values are stored in templates.
#pragma once

#include <cstdint>
#include <limits>

namespace platform {

// How AddForce and friends turn their argument into a change of motion at the next step.
enum class ForceMode : int {
    Force = 0,          // newtons, over one fixed step: dv = F * dt / m
    Impulse = 1,        // newton-seconds, at once: dv = J / m
    VelocityChange = 2, // metres per second, mass ignored: dv = v
    Acceleration = 5,   // metres per second squared, mass ignored: dv = a * dt
};

// Axes a body may not move along or turn about (world axes). Bit values as authored.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Discrete bodies can pass through thin walls in one step when fast; the others sweep.
enum class CollisionDetectionMode : int {
    Discrete = 0,
    Continuous = 1,
    ContinuousDynamic = 2,
    ContinuousSpeculative = 3,
};

// Whether a query reports trigger colliders; UseGlobal follows Physics::QueriesHitTriggers.
enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

enum class ConfigurableJointMotion : int { Locked = 0, Limited = 1, Free = 2 };

enum class RotationDriveMode : int { XYAndZ = 0, Slerp = 1 };

// A spring toward a target, authored per joint axis.
struct JointDrive {
    float positionSpring = 0;                                     // N/m or N*m/rad
    float positionDamper = 0;                                     // N*s/m or N*m*s/rad
    float maximumForce = std::numeric_limits<float>::infinity();  // N or N*m; 0 turns the drive off

    template <class V>
    void Fields(V& v) {
        v("positionSpring", positionSpring);
        v("positionDamper", positionDamper);
        v("maximumForce", maximumForce);
    }
};

// A limit of a limited joint axis.
struct SoftJointLimit {
    float limit = 0;        // metres for linear limits, degrees for angular ones
    float bounciness = 0;   // 0..1

    template <class V>
    void Fields(V& v) {
        v("limit", limit);
        v("bounciness", bounciness);
    }
};

} // namespace platform
