/*
 * Maps linear progress to eased progress through one switch of closed formulas. Evaluate first
 * pins both ends, then picks the formula; bounce and elastic curves share the helpers above it.
 * In-out curves join two half-size pieces that meet at 0.5. The s argument matters only to back
 * curves, as overshoot, and to elastic ones, as amplitude.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace platform {

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HALF_PI = PI * 0.5f;
constexpr float TWO_PI = PI * 2.0f;

float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// OutBounce mirrored in both time and value.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Elastic amplitude below 1 cannot reach the target; such curves use 1 and a quarter period.
void ElasticShape(float& amplitude, float period, float& phase) {
    if (amplitude < 1.0f) {
        amplitude = 1.0f;
        phase = period / 4.0f;
    } else {
        // Chosen so that the sine is -1/amplitude where its time is 0, which makes OutElastic
        // start at 0 and InElastic end at 1. Amplitude 2 with period 0.3 gives a phase of 0.025.
        phase = period / TWO_PI * std::asin(1.0f / amplitude);
    }
}

} // namespace

float Easing::Evaluate(Ease ease, float t, float s, float period) {
    if (!(t > 0.0f)) return 0.0f; // also NaN
    // Pinning the ends also hides small gaps in the formulas: OutExpo alone would stop at 1 -
    // 2^-10, about 0.999.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * HALF_PI);
    case Ease::OutSine: return std::sin(t * HALF_PI);
    case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: {
        if (t < 0.5f) return 2.0f * t * t;
        // The second half mirrors the first: t = 0.75 gives u = 0.5 and 0.875, which is 1 minus
        // the 0.125 at t = 0.25. The cubic, quart and quint versions work alike.
        float u = 2.0f - 2.0f * t;
        return 1.0f - u * u / 2.0f;
    }
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
        float u = t - 1.0f;
        return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4.0f * t * t * t;
        float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u / 2.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
        float u = t - 1.0f;
        // u is negative here, so an even power is subtracted from 1, while the odd powers of
        // OutCubic and OutQuint are added.
        return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8.0f * t * t * t * t;
        float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u * u / 2.0f;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
        float u = t - 1.0f;
        return u * u * u * u * u + 1.0f;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16.0f * t * t * t * t * t;
        float u = 2.0f - 2.0f * t;
        return 1.0f - u * u * u * u * u / 2.0f;
    }
    case Ease::InExpo: return std::exp2(10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
        if (t < 0.5f) return 0.5f * std::exp2(10.0f * (2.0f * t - 1.0f));
        return 0.5f * (2.0f - std::exp2(-10.0f * (2.0f * t - 1.0f)));
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
        float u = t - 1.0f;
        return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic: {
        float p = period == 0 ? 0.3f : period;
        float a = s, phase = 0;
        ElasticShape(a, p, phase);
        float u = t - 1.0f;
        return -(a * std::exp2(10.0f * u) * std::sin((u - phase) * TWO_PI / p));
    }
    case Ease::OutElastic: {
        float p = period == 0 ? 0.3f : period;
        float a = s, phase = 0;
        ElasticShape(a, p, phase);
        return a * std::exp2(-10.0f * t) * std::sin((t - phase) * TWO_PI / p) + 1.0f;
    }
    case Ease::InOutElastic: {
        float p = period == 0 ? 0.45f : period;
        float a = s, phase = 0;
        ElasticShape(a, p, phase);
        float u = 2.0f * t - 1.0f;
        // Both halves give 0.5 at u = 0, where the sine is -1/a.
        if (u < 0) return -0.5f * (a * std::exp2(10.0f * u) * std::sin((u - phase) * TWO_PI / p));
        return a * std::exp2(-10.0f * u) * std::sin((u - phase) * TWO_PI / p) * 0.5f + 1.0f;
    }
    // Dips below 0 before rising: with s = 1.70158, t = 0.5 gives about -0.088.
    case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
    case Ease::OutBack: {
        float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, so the overshoot is raised to compensate: the default
        // then still dips by about 0.1, as InBack does.
        float k = s * 1.525f;
        float u = 2.0f * t;
        if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
        u -= 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return InBounce(t * 2.0f) * 0.5f;
        return OutBounce(t * 2.0f - 1.0f) * 0.5f + 0.5f;
    }
    // Reached only by values outside the enum, which ease as OutQuad.
    return t * (2.0f - t);
}

const char* Easing::Name(Ease ease) {
    static const char* const NAMES[] = {
        "Unset",     "Linear",     "InSine",     "OutSine",      "InOutSine", "InQuad",      "OutQuad",
        "InOutQuad", "InCubic",    "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",    "InOutQuart",
        "InQuint",   "OutQuint",   "InOutQuint", "InExpo",       "OutExpo",   "InOutExpo",   "InCirc",
        "OutCirc",   "InOutCirc",  "InElastic",  "OutElastic",   "InOutElastic", "InBack",   "OutBack",
        "InOutBack", "InBounce",   "OutBounce",  "InOutBounce",
    };
    // The enum value is the index, so NAMES must keep the order of Ease.
    int i = static_cast<int>(ease);
    if (i < 0 || i >= static_cast<int>(sizeof(NAMES) / sizeof(NAMES[0]))) return "Unset";
    return NAMES[i];
}

} // namespace platform
