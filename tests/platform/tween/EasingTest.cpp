/*
 * Pins the easing curves at both ends, at halfway and, for the elastic ease, along the way. Each
 * check is a plain call to Easing::Evaluate with an ease and a progress, so no engine is needed
 * and the order of the tests does not matter.
 */
#include "platform/tween/Easing.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(Easing, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by number up to InOutBounce; an ease placed after it would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Out of range progress is clamped, never extrapolated.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
    }
}

// Unset must behave as OutQuad. InBounce mirrors OutBounce: 1 - 0.765625 = 0.234375.
TEST(Easing, HalfwayValues) {
    struct Case {
        Ease ease;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
        {Ease::Unset, 0.75f},      {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},  {Ease::InOutCubic, 0.5f},    {Ease::OutSine, 0.70710678f},
        // 1 + 2.70158 * (-1/8) + 1.70158 / 4
        {Ease::OutBack, 1.0876975f},
        // n (t - 1.5/d)^2 + .75
        {Ease::OutBounce, 0.765625f},
        {Ease::InBounce, 0.234375f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(Easing::Name(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.expected, 1e-5f);
    }
}

TEST(Easing, OutElasticSettlesAroundOneAndSmallAmplitudeIsRaisedToOne) {
    // Amplitude below 1 would not reach the target: it is treated as 1 with a quarter period.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 0.5f, 0), Easing::Evaluate(Ease::OutElastic, 0.5f, 1.0f, 0),
                1e-6f);
    float maxOver = 0;
    // Samples 0.01 to 0.99; the curve must overshoot by more than 5%.
    for (int i = 1; i < 100; ++i) maxOver = std::max(maxOver, Easing::Evaluate(Ease::OutElastic, i / 100.0f) - 1.0f);
    EXPECT_GT(maxOver, 0.05f);
    EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.99f), 1.0f, 0.01f);
}

} // namespace
