/*
 * Checks the lists of targets and durations that punches and shakes are built from, without
 * running a tween. A path starts at zero offset, moves through its targets one segment at a time
 * and finishes at zero, so whatever it is added to returns to where it began.
 */
#include "platform/math/Random.h"
#include "platform/tween/TweenPath.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace platform;

namespace {

float Sum(const std::vector<float>& v) { return std::accumulate(v.begin(), v.end(), 0.0f); }

TEST(TweenPath, PunchSwingsBackWeakerAndEndsAtZero) {
    // The cannon's recoil: (0, 0, -1) over 0.5 s, 10 swings per second, full elasticity.
    auto p = TweenPath::Punch({0, 0, -1}, 0.5f, 10, 1);
    // int(0.5 * 10) = 5 segments. Each swing is a fifth weaker than the one before and points the
    // other way, and the last is replaced by zero.
    ASSERT_EQ(p.Targets.size(), 5u);
    EXPECT_EQ(p.Targets[0], Vector3(0, 0, -1));
    EXPECT_TRUE(Vector3::Approximately(p.Targets[1], {0, 0, 0.8f}));
    EXPECT_TRUE(Vector3::Approximately(p.Targets[2], {0, 0, -0.6f}));
    EXPECT_TRUE(Vector3::Approximately(p.Targets[3], {0, 0, 0.4f}));
    EXPECT_EQ(p.Targets[4], Vector3::zero());
    EXPECT_NEAR(Sum(p.Durations), 0.5f, 1e-6f);
    // Later segments last longer, so the punch starts sharply and then settles.
    for (size_t i = 1; i < p.Durations.size(); ++i) EXPECT_GT(p.Durations[i], p.Durations[i - 1]);
    EXPECT_EQ(p.SegmentEase, Ease::OutQuad);
}

TEST(TweenPath, PunchElasticityScalesBackSwingsAndShortPunchesStillSwingTwice) {
    auto p = TweenPath::Punch({2, 0, 0}, 0.1f, 10, 0);
    ASSERT_EQ(p.Targets.size(), 2u); // max(2, int(10 * 0.1))
    EXPECT_EQ(p.Targets[0], Vector3(2, 0, 0));
    EXPECT_EQ(p.Targets[1], Vector3::zero());
    auto q = TweenPath::Punch({2, 0, 0}, 0.4f, 10, 0);
    EXPECT_EQ(q.Targets[1], Vector3::zero()); // odd swing scaled to nothing
}

TEST(TweenPath, ShakeFadesOutWithinItsStrengthAndEndsAtZero) {
    // A fixed seed makes the random directions repeatable.
    Random::InitState(7);
    auto p = TweenPath::Shake(1.5f, {0.5f, 0.5f, 0.5f}, 30, 90, false, true);
    // 30 per second for 1.5 s gives 45.
    ASSERT_EQ(p.Targets.size(), 45u);
    EXPECT_EQ(p.Targets.back(), Vector3::zero());
    EXPECT_NEAR(Sum(p.Durations), 1.5f, 1e-5f);
    for (size_t i = 1; i + 1 < p.Targets.size(); ++i) {
        EXPECT_LE(p.Targets[i].Magnitude(), p.Targets[i - 1].Magnitude() + 1e-5f);
        EXPECT_LE(p.Targets[i].Magnitude(), 0.5f + 1e-5f);
    }
    EXPECT_EQ(p.SegmentEase, Ease::Linear);
    // Without fade-out: equal segments, equal size.
    auto q = TweenPath::Shake(1.0f, {1, 1, 1}, 10, 90, true, false);
    // Leaves out the last target, which is zero and not of full strength.
    for (size_t i = 0; i + 1 < q.Targets.size(); ++i) {
        EXPECT_NEAR(q.Durations[i], 0.1f, 1e-6f);
        EXPECT_NEAR(q.Targets[i].Magnitude(), 1.0f, 1e-5f);
        EXPECT_EQ(q.Targets[i].z, 0.0f); // ignoreZ
    }
}

TEST(TweenPath, EvaluateRunsThroughTheTargetsAndStopsAtZero) {
    auto p = TweenPath::Punch({0, 1, 0}, 1.0f, 3, 1);
    float t = 0;
    for (size_t i = 0; i < p.Targets.size(); ++i) {
        // Runs up to the end of each segment; just before it the path must be almost at that
        // segment's target.
        t += p.Durations[i];
        EXPECT_TRUE(Vector3::Approximately(p.Evaluate(t - 1e-4f), p.Targets[i], 1e-2f)) << i;
    }
    EXPECT_EQ(p.Evaluate(0), Vector3::zero());
    EXPECT_EQ(p.Evaluate(5), Vector3::zero());
}

} // namespace
