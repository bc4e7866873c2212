/*
 * Checks the global Random stream and the separate SystemRandom instances by seeding them and
 * drawing many samples. Each test seeds before it draws, because Random is one shared state that
 * other tests move on; with a fixed seed the range and coverage checks see the same draws on each
 * run. Draw collects a run of values so that two streams can be compared whole.
 */
#include "platform/math/Random.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

using platform::Quaternion;
using platform::Random;
using platform::SystemRandom;
using platform::Vector2;
using platform::Vector3;

namespace {

std::vector<float> Draw(int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(Random::Value());
    return out;
}

} // namespace

TEST(Random, SameSeedReplaysTheSameStream) {
    Random::InitState(42);
    auto first = Draw(32);
    Random::InitState(42);
    EXPECT_EQ(Draw(32), first);
    Random::InitState(43);
    EXPECT_NE(Draw(32), first);

    // A saved state replays from where it was taken.
    Random::InitState(0);
    Draw(5);
    // The state has to be taken between the five draws and the tail: restoring it must give values
    // 6 to 15 of the stream again, not 1 to 10.
    auto state = Random::GetState();
    auto tail = Draw(10);
    Random::SetState(state);
    EXPECT_EQ(Draw(10), tail);
}

TEST(Random, ValuesStayInTheirRanges) {
    Random::InitState(1);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        float r = Random::Range(-2.5f, 7.0f);
        ASSERT_GE(r, -2.5f);
        ASSERT_LE(r, 7.0f);
        // The float overload accepts its bounds in either order, so 3 to 1 yields values from 1 to
        // 3.
        float reversed = Random::Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_EQ(Random::Range(5.0f, 5.0f), 5.0f);
}

TEST(Random, IntRangeExcludesMaxAndHitsEveryValue) {
    Random::InitState(2);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);
    // An empty or reversed int range returns its first argument, unlike the reversed float range
    // above.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX); // span does not overflow
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, GeometricSamplesLieWhereTheirNamesSay) {
    Random::InitState(3);
    Vector3 sum;
    for (int i = 0; i < 2000; ++i) {
        ASSERT_LE(Random::InsideUnitSphere().SqrMagnitude(), 1.0f);
        ASSERT_LE(Random::InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-6f);
        Vector3 on = Random::OnUnitSphere();
        ASSERT_NEAR(on.Magnitude(), 1.0f, 1e-5f);
        // Evenly spread unit vectors cancel out: the mean of 2000 has a length near 1/sqrt(2000),
        // about 0.02, while samples from one hemisphere alone would average 0.5.
        sum += on;
        Quaternion q = Random::RotationUniform();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // Not bunched toward one side.
    EXPECT_LT((sum / 2000.0f).Magnitude(), 0.1f);
}

TEST(SystemRandom, IsDeterministicPerInstanceAndInRange) {
    SystemRandom a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        int x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, 0);
        ASSERT_LT(x, INT_MAX);
        // The |= does not short-circuit, so c advances in step with a and b even after a
        // difference was found.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);

    SystemRandom r(0); // a zero seed still gives a live stream
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int v = r.Next(10, 15);
        ASSERT_GE(v, 10);
        ASSERT_LT(v, 15);
        seen.insert(v);
        double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Next(3, 3), 3);
}

TEST(SystemRandom, DoesNotShareTheGlobalStream) {
    Random::InitState(42);
    auto expected = Draw(8);
    Random::InitState(42);
    SystemRandom other(42);
    for (int i = 0; i < 8; ++i) other.Next();
    EXPECT_EQ(Draw(8), expected);
}
