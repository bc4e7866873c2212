// The segmented offsets behind punches and shakes: a list of targets relative to the start value,
// each reached from the previous one over its own duration with a fixed ease, ending at zero so
// the tweened value returns exactly to where it began. Built when the tween starts. Plain value.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

#include <vector>

namespace platform {

struct TweenPath {
    std::vector<Vector3> Targets;   // offsets from the start value; the last one is zero
    std::vector<float> Durations;   // seconds per segment, summing to the tween's duration
    Ease SegmentEase = Ease::OutQuad;

    // Swings toward `punch` and back, `vibrato` swings per second, each weaker than the last;
    // elasticity in [0, 1] scales how far the backward swings go.
    static TweenPath Punch(Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    // Jumps around the start: `strength` per axis (world units or degrees), `vibrato` jumps per
    // second, randomness in [0, 180] degrees of direction change; ignoreZ keeps the jumps in the
    // x/y plane; fadeOut shrinks them to nothing and lengthens the later ones. Draws from the
    // engine's Random.
    static TweenPath Shake(float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                           bool ignoreZ = false, bool fadeOut = true);

    float TotalDuration() const;
    // Offset at `elapsed` seconds; zero at and past the end.
    Vector3 Evaluate(float elapsed) const;
};

} // namespace platform
