/*
 * Pins the edge behaviour of the scalar maths helpers: angle wrapping, clamping, rounding, empty
 * ranges and zero time steps. They are static functions without state of their own; SmoothDamp
 * keeps its velocity in a variable that the caller passes in.
 */
#include "platform/math/Mathf.h"

#include <cmath>

#include <gtest/gtest.h>

using platform::Mathf;

TEST(Mathf, AngleHelpersWrapTheShortWay) {
    struct Case {
        float current, target, delta;
    };
    // Differences lie above -180 and up to 180: a half turn stays positive, while 181 becomes
    // -179. Whole turns drop out, so 720 to 45 is 45.
    const Case cases[] = {
        {0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {0, 181, -179}, {720, 45, 45}, {-30, 30, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f);
    }
    // The result is not wrapped back: 350 plus half of the 20 degree difference is 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370.0f, 1e-4f); // t clamped to 1
}

TEST(Mathf, RepeatAndPingPong) {
    EXPECT_FLOAT_EQ(Mathf::Repeat(7.5f, 5), 2.5f);
    // Negative input wraps upwards into the range, where a plain remainder would give -1.
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 5), 4.0f);
    // With length 2 a full cycle is 4: 3 is on the way back, at 4 - 3 = 1, and 5 is in the next
    // cycle, at 5 - 4 = 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2), 1.5f);
}

TEST(Mathf, InterpolationEdges) {
    EXPECT_EQ(Mathf::InverseLerp(3, 3, 10), 0.0f); // degenerate range, no NaN
    EXPECT_EQ(Mathf::InverseLerp(0, 10, 15), 1.0f);
    // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_EQ(Mathf::Lerp(0, 10, -1), 0.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, -1), -10.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    // A full step would reach 12; it stops at the target.
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
}

TEST(Mathf, SignRoundingAndComparison) {
    // Zero counts as positive.
    EXPECT_EQ(Mathf::Sign(0), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    // Halves go to the even neighbour.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.5f), -2);
    EXPECT_EQ(Mathf::Round(2.6f), 3.0f);
    // Rounds towards minus infinity; a cast to int would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.5f, 0.0f, 3.0f), 0.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f)); // relative, not absolute
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_NEAR(Mathf::Rad2Deg * Mathf::Deg2Rad, 1.0f, 1e-6f);
}

TEST(Mathf, SmoothDampArrivesWithoutOvershootAndSurvivesAPausedFrame) {
    float v = 0, velocity = 0;
    float previous = v;
    for (int frame = 0; frame < 300; ++frame) {
        // The velocity must be carried from frame to frame, since it holds the progress of the
        // easing. 300 frames are 5 s, many times the smoothing time of 0.3 s.
        v = Mathf::SmoothDamp(v, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60);
        ASSERT_LE(v, 10.0f);
        ASSERT_GE(v, previous);
        previous = v;
    }
    EXPECT_NEAR(v, 10.0f, 1e-3f);

    velocity = 5;
    // A zero time step must not be divided by: the value stays where it is and the velocity is
    // kept for the next frame.
    float held = Mathf::SmoothDamp(2, 10, velocity, 0.3f, Mathf::Infinity, 0);
    EXPECT_EQ(held, 2.0f);
    EXPECT_EQ(velocity, 5.0f);
    velocity = 0;
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 0.3f, Mathf::Infinity, 1.0f / 60), 10.0f);
    EXPECT_FALSE(std::isnan(velocity));

    // The speed limit caps a frame's step: here to within maxSpeed * dt, against hundreds unlimited.
    velocity = 0;
    float limited = Mathf::SmoothDamp(0, 1000, velocity, 0.01f, 60, 1.0f / 60);
    velocity = 0;
    float unlimited = Mathf::SmoothDamp(0, 1000, velocity, 0.01f, Mathf::Infinity, 1.0f / 60);
    EXPECT_LE(limited, 1.0f);
    EXPECT_GT(unlimited, 100.0f);
}
