// Animator layers of the doll that hold death motions.
#pragma once

#include <cstdint>

enum class AnimMotionDead : std::int32_t { ShockWave = 4, Burning = 5 };
