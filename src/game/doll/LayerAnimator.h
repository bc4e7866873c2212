// Animator layers of the doll that hold one idle pose each (4 and 5 are death motions).
#pragma once

#include <cstdint>

enum class LayerAnimator : std::int32_t {
    Idle = 0,
    Dance = 1,
    Sitting = 2,
    KeepBall = 3,
    JabCross = 6,
    LookAround = 7,
    Waving = 8,
    FormalBow = 9,
    PickFruit = 10,
};
