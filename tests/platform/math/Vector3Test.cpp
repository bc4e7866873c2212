/*
 * Pins the vector maths to values worked out by hand, mostly at the edges: tiny or zero vectors,
 * opposite directions, factors outside 0 to 1 and steps longer than the distance left. Near is for
 * results that may carry rounding, while EXPECT_EQ is kept for those that must come out exact,
 * such as a clamped end point or a zero fallback.
 */
#include "platform/math/Vector3.h"

#include "platform/math/Vector2.h"

#include <cmath>

#include <gtest/gtest.h>

using platform::Vector2;
using platform::Vector3;

namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
    // ToString keeps two decimals, so a miss smaller than that prints as two vectors that look the
    // same.
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

} // namespace

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3, AngleIsZeroBelowTheLengthProductEpsilonAndNeverNaN) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // In the sixth row the dot is 18 + 32 = 50 and the lengths are 5 and 10, so the quotient is 1;
    // rounded a hair higher, acos would return NaN.
    const Case cases[] = {
        {{1e-8f, 0, 0}, {0, 1e-8f, 0}, 0},    // lengths' product 1e-16: below 1e-15
        {{1e-7f, 0, 0}, {0, 1e-7f, 0}, 90},   // 1e-14: above, a real angle
        {{1e-10f, 0, 0}, {0, 1e5f, 0}, 90},   // the product counts, not each length: 1e-5
        {Vector3::zero(), Vector3::up(), 0},
        {{1, 0, 0}, {-1, 0, 0}, 180},
        {{3, 4, 0}, {6, 8, 0}, 0}, // dot / lengths can round past 1
        {{1, 0, 0}, {1, 1, 0}, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " to " + c.to.ToString());
        float a = Vector3::Angle(c.from, c.to);
        EXPECT_FALSE(std::isnan(a));
        EXPECT_NEAR(a, c.expected, 1e-3f);
    }
}

TEST(Vector3, SignedAngleIsPositiveTheWayAngleAxisTurns) {
    // The axis decides the sign: forward cross right is up, which agrees with the axis given, so
    // this turn is positive and the swapped one negative.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::right(), Vector3::forward(), Vector3::up()), -90.0f, 1e-4f);
}

TEST(Vector3, NormalizedIsZeroForTinyVectors) {
    // A length of 1e-6 gives the zero vector, not (1, 0, 0), so callers can't count on a unit
    // result.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero());
    EXPECT_TRUE(Near(Vector3(3, 4, 0).Normalized(), {0.6f, 0.8f, 0}));
    Vector3 v(0, 0, -2);
    v.Normalize();
    EXPECT_EQ(v, Vector3::back());
}

TEST(Vector3, MoveTowardsStepsAndNeverOvershoots) {
    EXPECT_TRUE(Near(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0}));
    // The target is 1.41 away and the step is 5, so the result must be the target itself. In the
    // next case the distance is zero, and dividing by it would give NaN.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {1, 1, 0}, 5), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::MoveTowards({2, 2, 2}, {2, 2, 2}, 0), Vector3(2, 2, 2));
}

TEST(Vector3, ProjectionsReflectionAndClamp) {
    Vector3 v(3, 4, 5);
    // The axis need not be a unit vector: 8 / 4 = 2 times (0, 2, 0) gives (0, 4, 0). A zero axis
    // yields zero instead of 0 / 0.
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 2, 0}), {0, 4, 0}));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up()), {3, 0, 5}));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up()), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({0, 0, 10}, 2), {0, 0, 2}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 1, 0}, 2), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), Vector3(10, 0, 0));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {10, 0, 0}, 2), Vector3(20, 0, 0));
}

TEST(Vector3, SlerpTurnsTheDirectionAndLerpsTheLength) {
    // Halfway between lengths 2 and 4 is 3, at 45 degrees. A plain Lerp would give (2, 0, 1),
    // which is only 2.24 long and 63 degrees from forward.
    Vector3 mid = Vector3::Slerp(Vector3::forward() * 2, Vector3::right() * 4, 0.5f);
    EXPECT_NEAR(mid.Magnitude(), 3.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(mid, Vector3::forward()), 45.0f, 1e-2f);
    Vector3 half = Vector3::Slerp(Vector3::up(), Vector3::down(), 0.5f); // opposite: some perpendicular
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::up()), 0.0f, 1e-4f);
}

TEST(Vector3, IndexingAndToString) {
    Vector3 v(1, -2.5f, 3.14159f);
    EXPECT_EQ(v[1], -2.5f);
    v[2] = 7;
    EXPECT_EQ(v.z, 7.0f);
    EXPECT_EQ(Vector3(1, -2.5f, 3.14159f).ToString(), "(1.00, -2.50, 3.14)");
}

TEST(Vector2, BasicsMatchVector3) {
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::zero());
    EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance({1, 1}, {4, 5}), 5.0f);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, 0.5f), Vector2(1, 2));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {2, 4}, -1), Vector2(0, 0));
}
