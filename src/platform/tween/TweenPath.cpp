/*
 * Builds punch and shake motions as a list of offsets with a duration for each, starting from and
 * returning to zero. Punch and Shake fill Targets and Durations to equal length, which Evaluate
 * relies on as it walks them to find the current segment.
 */
#include "platform/tween/TweenPath.h"

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/tween/Easing.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// At least two segments, one swing out and one back to zero; vibrato 10 over 0.35 seconds gives 3.
int SegmentCount(float duration, int vibrato) {
    return std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
}

// Segment i lasts in proportion to i + 1: the swings slow down as they die out.
std::vector<float> RampDurations(int n, float duration) {
    std::vector<float> d(n);
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        d[i] = static_cast<float>(i + 1);
        sum += d[i];
    }
    // Four segments over 1 second last 0.1, 0.2, 0.3 and 0.4.
    for (float& x : d) x = duration * x / sum;
    return d;
}

} // namespace

TweenPath TweenPath::Punch(Vector3 punch, float duration, int vibrato, float elasticity) {
    TweenPath p;
    p.SegmentEase = Ease::OutQuad;
    int n = SegmentCount(duration, vibrato);
    elasticity = Mathf::Clamp01(elasticity);
    float strength = punch.Magnitude();
    float decay = strength / static_cast<float>(n);
    p.Targets.resize(n);
    // Odd segments swing to the opposite side, scaled by elasticity. A punch of length 1 with n =
    // 4 and elasticity 0.5 visits 1, -0.375, 0.5 and 0.
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) p.Targets[i] = Vector3::zero();
        else if (i == 0) p.Targets[i] = punch;
        else if (i % 2 != 0) p.Targets[i] = -Vector3::ClampMagnitude(punch, strength * elasticity);
        else p.Targets[i] = Vector3::ClampMagnitude(punch, strength);
        strength -= decay;
    }
    p.Durations = RampDurations(n, duration);
    return p;
}

TweenPath TweenPath::Shake(float duration, Vector3 strength, int vibrato, float randomness, bool ignoreZ,
                           bool fadeOut) {
    TweenPath p;
    p.SegmentEase = Ease::Linear;
    int n = SegmentCount(duration, vibrato);
    randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    // Built at unit size, then scaled per axis by the strength.
    float magnitude = 1.0f;
    float decay = 1.0f / static_cast<float>(n);
    float angle = Random::Range(0.0f, 360.0f);
    p.Targets.resize(n);
    for (int i = 0; i < n; ++i) {
        if (i == n - 1) {
            p.Targets[i] = Vector3::zero();
            break;
        }
        // Turns to the opposite side, give or take randomness; with randomness 0 the shake stays
        // on one line.
        if (i > 0) angle = angle - 180.0f + Random::Range(-randomness, randomness);
        float rad = angle * Mathf::Deg2Rad;
        Vector3 v(magnitude * std::cos(rad), magnitude * std::sin(rad), 0);
        // Turning about the vertical axis gives the flat offset a z part.
        if (!ignoreZ) v = Quaternion::AngleAxis(Random::Range(-randomness, randomness), Vector3::up()) * v;
        p.Targets[i] = Vector3::Scale(v, strength);
        if (fadeOut) magnitude -= decay;
    }
    if (fadeOut) p.Durations = RampDurations(n, duration);
    else p.Durations.assign(n, duration / static_cast<float>(n));
    return p;
}

float TweenPath::TotalDuration() const {
    float sum = 0;
    for (float d : Durations) sum += d;
    return sum;
}

// In that four-segment punch over 1 second, elapsed 0.2 is halfway through the second segment;
// OutQuad makes that 0.75, giving 1 - 1.375 * 0.75, about -0.03. Times past the end give zero,
// matching the last target.
Vector3 TweenPath::Evaluate(float elapsed) const {
    Vector3 from = Vector3::zero();
    for (size_t i = 0; i < Targets.size(); ++i) {
        float d = Durations[i];
        if (elapsed < d) {
            float t = d > 0 ? elapsed / d : 1.0f;
            return Vector3::LerpUnclamped(from, Targets[i], Easing::Evaluate(SegmentEase, t));
        }
        elapsed -= d;
        from = Targets[i];
    }
    return Vector3::zero();
}

} // namespace platform
