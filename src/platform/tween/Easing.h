// The easing formulas behind Ease: progress t in [0, 1] to eased progress (which back and
// elastic curves take outside [0, 1]). Pure functions, any thread.
#pragma once

#include "platform/tween/Ease.h"

namespace platform {

class Easing {
public:
    // Overshoot of the back curves, also the amplitude of the elastic ones.
    static constexpr float DEFAULT_OVERSHOOT = 1.70158f;

    // Exactly 0 at t = 0 and 1 at t = 1 for every ease. Unset evaluates as OutQuad.
    // period: of the elastic curves, in units of the tween's duration; 0 picks 0.3 (0.45 for
    // InOutElastic).
    static float Evaluate(Ease ease, float t, float overshootOrAmplitude = DEFAULT_OVERSHOOT, float period = 0);
    // Name as written in Ease ("OutBack"); "Unset" for values outside the enum.
    static const char* Name(Ease ease);
};

} // namespace platform
