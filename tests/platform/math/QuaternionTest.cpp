/*
 * Pins the rotation conventions and the numerical edge cases of quaternions. Turn directions are
 * checked by rotating axis vectors, while conversions are checked by going there and back and
 * measuring the angle between the two rotations. That measure matters because different Euler
 * angles, or a quaternion and its negation, can stand for the same rotation. Random cases use
 * fixed seeds, so a failure repeats.
 */
#include "platform/math/Quaternion.h"

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

#include <gtest/gtest.h>

using platform::Mathf;
using platform::Quaternion;
using platform::Random;
using platform::Vector3;

namespace {

::testing::AssertionResult NearQ(Vector3 actual, Vector3 expected, float eps = 1e-5f) {
    if (Vector3::Approximately(actual, expected, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToString() << " is not " << expected.ToString();
}

// One row of the convention table: turning input by euler must give expected.
struct TurnCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

} // namespace

// Each row pins the handedness or the z-x-y order: swapping the order or the sign of any
// axis fails at least one of them.
TEST(Quaternion, EulerFollowsTheLeftHandedZThenXThenYConvention) {
    // Take the row (90, 0, 90) on right: z turns right into up, then x turns up into forward. With
    // x first, right would stay put and end as up.
    const TurnCase cases[] = {
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{90, 0, 90}, Vector3::right(), Vector3::forward()}, // z, then x
        {{0, 90, 90}, Vector3::right(), Vector3::up()},      // z, then y
        {{90, 90, 0}, Vector3::up(), Vector3::right()},      // x, then y
        {{0, -90, 0}, Vector3::forward(), Vector3::left()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Euler" + c.euler.ToString() + " * " + c.input.ToString());
        EXPECT_TRUE(NearQ(Quaternion::Euler(c.euler) * c.input, c.expected));
    }
    EXPECT_TRUE(NearQ(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()));
}

TEST(Quaternion, EulerAnglesRoundTripsAndStaysInZeroTo360) {
    struct Case {
        Vector3 in;
        Vector3 expected; // what EulerAngles should read back
    };
    // Negative angles and angles past a full turn wrap: -45 reads 315 and 370 reads 10. Looking
    // straight down, y - z is what counts, so 30 and 40 read as 350 and 0; straight up it is y +
    // z, hence 70. For x = 120 the equivalent is 180 - 120 = 60 with y and z turned by 180, so 10
    // becomes 190.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-45, 200, 370}, {315, 200, 10}},
        {{89.5f, 10, 20}, {89.5f, 10, 20}},
        {{-89.5f, 350, 1}, {270.5f, 350, 1}},
        {{45, -179, -1}, {45, 181, 359}},
        {{0, 0, -0.0001f}, {0, 0, 359.9999f}},
        // Gimbal lock: straight down, y and z turn about the same axis, so z folds into y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
        // x past 90 has an equivalent with x in range.
        {{120, 10, 10}, {60, 190, 190}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("Euler" + c.in.ToString());
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            EXPECT_LT(e[i], 360.0f);
            // DeltaAngle compares around the circle, so a reading just under 360 matches an
            // expected 0. The range itself is checked separately above.
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c.expected[i]), 0.0f, 2e-3f) << "axis " << i << " read " << e[i];
        }
        // Whatever angles were read, they must build the same rotation again.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(e), q), 1e-2f);
    }
}

TEST(Quaternion, EulerAnglesRoundTripsForAnyRotation) {
    Random::InitState(7);
    for (int i = 0; i < 2000; ++i) {
        Quaternion q = Random::RotationUniform();
        // Compares rotations, not angles: a random rotation offers no expected angles to compare
        // with.
        ASSERT_LT(Quaternion::Angle(Quaternion::Euler(q.EulerAngles()), q), 1e-2f) << q.EulerAngles().ToString();
    }
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpInItsPlane) {
    // A zero vector gives no direction to look in, so the result falls back to the identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0)), 1e-3f);
    // Forward is unchanged, so this is a pure roll: -90 about z brings up over to the right.
    EXPECT_LT(Quaternion::Angle(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                                Quaternion::Euler(0, 0, -90)), 1e-3f);
    // Forward parallel to up: still looks where asked.
    EXPECT_TRUE(NearQ(Quaternion::LookRotation(Vector3::down()) * Vector3::forward(), Vector3::down()));
    EXPECT_TRUE(NearQ(Quaternion::LookRotation(Vector3::up() * 3) * Vector3::forward(), Vector3::up()));

    Random::InitState(3);
    for (int i = 0; i < 200; ++i) {
        // The length varies from 0.1 to 10 and must not influence the result.
        Vector3 f = Random::OnUnitSphere() * Random::Range(0.1f, 10.0f);
        Vector3 upwards = Random::OnUnitSphere();
        // Within a degree of parallel, the up direction is too poorly defined for the checks
        // below.
        if (Vector3::Angle(f, upwards) < 1 || Vector3::Angle(f, upwards) > 179) continue;
        Quaternion q = Quaternion::LookRotation(f, upwards);
        ASSERT_TRUE(NearQ(q * Vector3::forward(), f.Normalized(), 1e-4f));
        Vector3 up = q * Vector3::up();
        // Up has to lean towards the requested vector, and right has to be perpendicular to it.
        // Together they rule out a roll, which the forward check would not notice.
        ASSERT_GT(Vector3::Dot(up, upwards), 0.0f);
        ASSERT_NEAR(Vector3::Dot(q * Vector3::right(), upwards), 0.0f, 1e-4f);
    }
}

TEST(Quaternion, FromToRotationTurnsOneDirectionIntoTheOther) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite and equal directions both have a zero cross product, so it cannot supply the axis
    // for them. Lengths may differ between the two vectors.
    const Case cases[] = {
        {Vector3::forward(), Vector3::right()},
        {Vector3::up(), Vector3::down()},        // opposite
        {Vector3::right(), Vector3::left() * 5}, // opposite, lengths differ
        {{1, 2, 3}, {1, 2, 3}},                  // same
        {{1, 2, 3}, {-3, 0.5f, 2}},
        {{0, 0, 1}, {0.001f, 0, 1}}, // nearly the same
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.ToString() + " -> " + c.to.ToString());
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(NearQ(q * c.from.Normalized(), c.to.Normalized(), 1e-4f));
        // Many rotations take one direction to the other; an angle equal to that between the
        // vectors singles out the shortest, without extra twist.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-2f);
    }
    // A zero vector has no direction to turn from.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, InverseUndoesAndProductAppliesRightFactorFirst) {
    Quaternion a = Quaternion::Euler(10, 70, -30), b = Quaternion::Euler(-50, 5, 120);
    Vector3 v(1, -2, 3);
    EXPECT_TRUE(NearQ(Quaternion::Inverse(a) * (a * v), v, 1e-5f));
    // The product must act like b followed by a.
    EXPECT_TRUE(NearQ((a * b) * v, a * (b * v), 1e-5f));
    EXPECT_EQ(a * Quaternion::Inverse(a), Quaternion::identity());
}

TEST(Quaternion, AngleIgnoresTheSignOfTheQuaternion) {
    Quaternion q = Quaternion::Euler(0, 90, 0);
    // Negating the four components leaves the rotation the same, so the angle between the two must
    // be 0, not 360.
    Quaternion minusQ(-q.x, -q.y, -q.z, -q.w);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(q, minusQ), 0.0f, 1e-4f);
    // The cosine of half this angle is about 1 - 9.5e-8, less than two float steps from 1. An
    // arccosine of it could not meet the tolerance of 0.001 degrees.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(0, 90.05f, 0)), 0.05f, 1e-3f); // small angles survive
}

TEST(Quaternion, SlerpTakesTheShortArcAndClampsT) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    Quaternion minusB(-b.x, -b.y, -b.z, -b.w);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3f);
    // The negated end point lies on the far side, so blending has to flip its sign or it would go
    // the long way round.
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3f);
    // Halfway between two rotations, Lerp and Slerp agree by symmetry; elsewhere they can differ.
    EXPECT_LT(Quaternion::Angle(Quaternion::Lerp(a, minusB, 0.5f), Quaternion::Euler(0, 45, 0)), 1e-3f);
    EXPECT_LT(Quaternion::Angle(Quaternion::Slerp(a, b, 3.0f), b), 1e-3f);
    // Without the clamp, t = 2 continues past the end to twice 90 degrees.
    EXPECT_LT(Quaternion::Angle(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)), 1e-2f);
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimit) {
    Quaternion from = Quaternion::identity(), to = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::RotateTowards(from, to, 30)), 30.0f, 1e-2f);
    // The limit of 200 exceeds the 90 degrees left, so the target itself comes back with no
    // overshoot.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, 200), to);
    // The angle left is zero here, so a step fraction of limit / angle would divide by zero.
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);
}

TEST(Quaternion, ToAngleAxisReadsBackAngleAxis) {
    float angle = 0;
    Vector3 axis;
    // The axis need not have unit length; it is read back normalised.
    Quaternion::AngleAxis(120, {1, 2, 3}).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 120.0f, 1e-3f);
    EXPECT_TRUE(NearQ(axis, Vector3(1, 2, 3).Normalized(), 1e-5f));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No rotation means no particular axis, but callers still get one of unit length.
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-6f);
    // A zero axis cannot be normalised, so the angle is dropped and nothing turns.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}
