/*
 * Hangs, hinges, drives and springs bodies, then checks where they are after some simulated time.
 * A joint that is given no connected body holds its object to the world. Hang builds the fully
 * locked joint for the holding and breaking tests, and Rod the weightless rod for the drive and
 * motor tests. Joints are set up before the first frame, except for the break force, which is set
 * once the load has settled. Expected values follow from mass, gravity and the joint settings,
 * with tolerances for the solver.
 */
#include "PhysicsScene.h"

#include "platform/core/Time.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SpringJoint.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace physicstest;

namespace {

// A 2 kg ball hung from the world by a joint locked on every axis, anchored 1 m above it:
// the joint carries its weight, 19.6 N.
ConfigurableJoint* Hang(GameObject* ball) {
    auto* j = ball->AddComponent<ConfigurableJoint>();
    using M = ConfigurableJointMotion;
    j->SetAnchor({0, 1, 0});
    // The six setters share one signature, so the loop can call each through a member pointer.
    // Three linear and three angular locks leave the ball no freedom, so the joint has to carry
    // all of its weight.
    for (auto set : {&ConfigurableJoint::SetXMotion, &ConfigurableJoint::SetYMotion, &ConfigurableJoint::SetZMotion,
                     &ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion})
        (j->*set)(M::Locked);
    return j;
}

TEST(Joints, ALockedJointHoldsItsBodyWhereItStarted) {
    Harness h;
    auto* ball = Ball("ball", {0, 5, 0}, 0.25f, true, 2);
    Hang(ball);
    h.RunFor(2);
    EXPECT_TRUE(Vector3::Approximately(ball->GetTransform()->Position(), {0, 5, 0}, 0.01f))
        << ball->GetTransform()->Position().ToString();
}

TEST(Joints, BreakForceZeroBreaksAtTheNextStepAndNotifiesOnce) {
    Harness h;
    auto* ball = Ball("ball", {0, 5, 0}, 0.25f, true, 2);
    auto* j = Hang(ball);
    h.RunFor(0.5);
    int broken = 0;
    // Starts at -1 so that a reported 0 can be told from a handler that never ran. The value
    // expected is the threshold of 0, not the 19.6 N the joint was carrying.
    float reported = -1;
    j->JointBroken.Add([&](float force) {
        ++broken;
        reported = force;
    });
    // The joint goes away after it breaks, so the later check asks this Ref and no longer touches
    // j.
    Ref<ConfigurableJoint> ref(j);
    j->SetBreakForce(0);
    // Setting the threshold alone breaks nothing; the load is compared during the next step.
    EXPECT_FALSE(j->IsBroken());
    h.Frame(0.02);
    EXPECT_EQ(broken, 1);
    EXPECT_EQ(reported, 0);
    // In half a second of free fall the ball drops about 1.2 m, to roughly 3.8, clearly below the
    // 4.5 checked.
    h.RunFor(0.5);
    EXPECT_EQ(broken, 1);
    EXPECT_FALSE(ref) << "a broken joint goes away";
    EXPECT_LT(ball->GetTransform()->Position().y, 4.5f) << "and the ball falls";
}

struct BreakCase {
    const char* name;
    float breakForce;
    float fixedStep;
    bool breaks;
    // GoogleTest finds this through argument-dependent lookup and prints the case name instead of
    // the struct's raw bytes.
    friend void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.name; }
};

class BreakThresholds : public ::testing::TestWithParam<BreakCase> {};

// The 19.6 N load is measured in newtons, so a threshold holds the same under slow motion.
TEST_P(BreakThresholds, CompareTheLoadInNewtonsWhateverTheStep) {
    Harness h;
    const BreakCase& c = GetParam();
    auto* ball = Ball("ball", {0, 5, 0}, 0.25f, true, 2);
    auto* j = Hang(ball);
    h.RunFor(0.2);
    // The joint first settles at the usual step, then again at the step under test. The impulse
    // per step shrinks with the step, 19.6 * 0.02 = 0.39 against 19.6 * 0.002 = 0.039, so only a
    // load divided by the step gives 19.6 N in both.
    Time::SetFixedDeltaTime(c.fixedStep);
    h.RunFor(0.1);
    ASSERT_FALSE(j->IsBroken());
    // Read before the threshold is set, because j may be gone after the next run.
    float load = j->CurrentForce().Magnitude();
    Ref<ConfigurableJoint> ref(j);
    j->SetBreakForce(c.breakForce);
    h.RunFor(0.1);
    EXPECT_EQ(!ref, c.breaks) << "a broken joint is gone; load " << load;
}

// The thresholds 25 and 15 lie on either side of the 19.6 N load, and each is tried at both steps.
// The names become part of the test names, so they have to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, BreakThresholds,
                         ::testing::Values(BreakCase{"HoldsAtNormalStep", 25, 0.02f, false},
                                           BreakCase{"HoldsInSlowMotion", 25, 0.002f, false},
                                           BreakCase{"BreaksAtNormalStep", 15, 0.02f, true},
                                           BreakCase{"BreaksInSlowMotion", 15, 0.002f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Joints, LimitedHingeSwingsWithinItsLimits) {
    Harness h;
    auto* rod = Box("rod", {0, 4, 0}, {0.1f, 1, 0.1f}, true);
    auto* j = rod->AddComponent<ConfigurableJoint>();
    using M = ConfigurableJointMotion;
    j->SetAnchor({0, 0.5f, 0});
    j->SetXMotion(M::Locked);
    j->SetYMotion(M::Locked);
    j->SetZMotion(M::Locked);
    j->SetAngularXMotion(M::Limited);
    j->SetLowAngularXLimit({-30, 0});
    j->SetHighAngularXLimit({30, 0});
    j->SetAngularYMotion(M::Locked);
    j->SetAngularZMotion(M::Locked);
    h.Frame(0.02);
    // 20 m/s is far more than the swing needs, so the rod is thrown hard against its limit.
    rod->GetComponent<Rigidbody>()->AddForce({0, 0, 20}, ForceMode::VelocityChange);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        h.Frame(0.02);
        // Quaternion::Angle has no sign, so the maximum covers swings to both sides. Above 25
        // shows that the rod came near the 30 degree limit, and below 34 allows 4 degrees of
        // overshoot.
        widest = std::max(widest, Quaternion::Angle(Quaternion::identity(), rod->GetTransform()->Rotation()));
    }
    EXPECT_GT(widest, 25.0f);
    EXPECT_LT(widest, 34.0f);
    EXPECT_NEAR(rod->GetTransform()->Position().x, 0, 0.01f) << "turns about x only";
}

// A rod hinged at its top on the world, turned by the joint toward the target.
GameObject* Rod() {
    auto* rod = Box("rod", {0, 4, 0}, {0.1f, 1, 0.1f}, true);
    // With gravity off only the joint turns the rod, so a drive or motor does not have to fight
    // the weight and settle short of its target.
    rod->GetComponent<Rigidbody>()->SetUseGravity(false);
    return rod;
}

TEST(Joints, AngularDriveTurnsTheBodyToTheTargetRotation) {
    Harness h;
    auto* rod = Rod();
    auto* j = rod->AddComponent<ConfigurableJoint>();
    using M = ConfigurableJointMotion;
    j->SetAnchor({0, 0.5f, 0});
    j->SetXMotion(M::Locked);
    j->SetYMotion(M::Locked);
    j->SetZMotion(M::Locked);
    j->SetAngularYMotion(M::Locked);
    j->SetAngularZMotion(M::Locked);
    // Angular X is the one axis not locked above, which leaves the drive free to turn the rod
    // about it.
    j->SetAngularXDrive({200, 10, Physics::Infinity});
    j->SetTargetRotation(Quaternion::Euler(40, 0, 0));
    h.RunFor(3);
    EXPECT_NEAR(Quaternion::Angle(rod->GetTransform()->Rotation(), Quaternion::Euler(40, 0, 0)), 0, 2.0f)
        << rod->GetTransform()->EulerAngles().ToString();
}

TEST(Joints, HingeMotorSpinsAndLimitsStopIt) {
    Harness h;
    auto* free = Rod();
    auto* hinge = free->AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 0.5f, 0});
    hinge->SetUseMotor(true);
    hinge->SetMotor({90, 100});
    auto* stopped = Rod();
    // Moved before its joint is added, so that it hinges at its own place, 3 m away from the free
    // rod.
    stopped->GetTransform()->SetPosition({3, 4, 0});
    auto* limited = stopped->AddComponent<HingeJoint>();
    limited->SetAnchor({0, 0.5f, 0});
    limited->SetUseMotor(true);
    limited->SetMotor({90, 100});
    limited->SetUseLimits(true);
    limited->SetLimits({-10, 10, 0});
    h.RunFor(1);
    // The motor speed is in degrees per second and AngularVelocity in radians: 90 * 0.0174533 is
    // about 1.57. In the same second the other rod would also turn some 90 degrees, but its limit
    // holds it at 10.
    EXPECT_NEAR(free->GetComponent<Rigidbody>()->AngularVelocity().Magnitude(), 90 * 0.0174533f, 0.05f);
    EXPECT_NEAR(free->GetTransform()->Position().x, 0, 1e-3f) << "turns about x only";
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), stopped->GetTransform()->Rotation()), 10, 1.5f);
}

TEST(Joints, FixedJointCarriesTheConnectedBodyAlong) {
    Harness h;
    auto* a = Box("a", {0, 5, 0}, {1, 1, 1}, true);
    auto* b = Box("b", {1, 5, 0}, {1, 1, 1}, true);
    auto* j = b->AddComponent<FixedJoint>();
    j->SetConnectedBody(a->GetComponent<Rigidbody>());
    // Half a second of free fall is about 1.2 m, from 5 to some 3.8, so the check against 4 fails
    // if either the joint or the world holds the pair up.
    h.RunFor(0.5);
    Vector3 gap = b->GetTransform()->Position() - a->GetTransform()->Position();
    EXPECT_TRUE(Vector3::Approximately(gap, {1, 0, 0}, 0.02f)) << gap.ToString();
    EXPECT_LT(a->GetTransform()->Position().y, 4.0f) << "both fall together";
}

TEST(Joints, SpringJointPullsTheAnchorsBackTogether) {
    Harness h;
    auto* weight = Ball("weight", {0, 5, 0}, 0.25f, true, 1);
    auto* s = weight->AddComponent<SpringJoint>();
    s->SetSpring(200);
    s->SetDamper(5);
    // With 1 kg and a damper of 5 the swing dies down as e^(-2.5 t), so after 3 s less than a
    // thousandth is left and the weight hangs at its rest point.
    h.RunFor(3);
    // Sags until the spring carries the weight: 9.81 N / 200 N/m.
    EXPECT_NEAR(weight->GetTransform()->Position().y, 5 - 9.81f / 200, 0.02f);
}

} // namespace
