/*
 * Checks rigid body motion against values worked out by hand: force modes, explosions, falling and
 * resting, kinematic switching, teleports, continuous detection and compound bodies. Two tables
 * feed parameterised tests that push a ball once and compare its velocity and spin after the next
 * step; the remaining tests each stage a short scene. Forces are queued and take effect only when
 * a frame steps the world, so the order of push, frame and check matters throughout. Where exact
 * numbers are compared, gravity and angular drag are switched off first.
 */
#include "PhysicsScene.h"

#include "platform/physics/Physics.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace physicstest;

namespace {

// The length of one physics step. The force table multiplies by it once, so a frame of this length
// must run exactly one step.
constexpr float kStep = 0.02f;

struct ForceCase {
    const char* name;
    ForceMode mode;
    // True pushes along z at a point beside the ball; false pushes along x with no point given, so
    // no spin is expected.
    bool atPoint;
    Vector3 expectVelocity;
    Vector3 expectAngular;    friend void PrintTo(const ForceCase& c, std::ostream* os) { *os << c.name; }
};

// A 2 kg ball of radius 0.5 (I = 0.4 m r^2 = 0.2) without gravity, pushed by (10, 0, 0), or by
// (0, 0, 10) one metre to its right, then stepped once.
class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByTheHandComputedAmountAtTheNextStep) {
    Harness h;
    const ForceCase& c = GetParam();
    auto* ball = Ball("ball", {0, 5, 0}, 0.5f, true, 2);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    h.Frame(kStep);
    // The ball's centre is at (0, 5, 0), so the point (1, 5, 0) gives a lever arm of exactly (1,
    // 0, 0).
    if (c.atPoint) rb->AddForceAtPosition({0, 0, 10}, {1, 5, 0}, c.mode);
    else rb->AddForce({10, 0, 0}, c.mode);
    EXPECT_TRUE(Vector3::Approximately(rb->Velocity(), Vector3::zero())) << "nothing happens before the step";
    h.Frame(kStep);
    EXPECT_TRUE(Vector3::Approximately(rb->Velocity(), c.expectVelocity, 1e-4f)) << rb->Velocity().ToString();
    EXPECT_TRUE(Vector3::Approximately(rb->AngularVelocity(), c.expectAngular, 1e-3f)) << rb->AngularVelocity().ToString();
}

// Force and Impulse divide by the mass of 2, the other two modes ignore it; Force and Acceleration
// also scale with the step. A push of 10 thus gives 10 * 0.02 / 2 = 0.1, 10 * 0.02 = 0.2, 10 / 2 =
// 5 and 10 in table order. At the point, the force turns the ball at 10 * 0.02 / 0.2 = 1 rad/s.
INSTANTIATE_TEST_SUITE_P(
    Table, ForceModes,
    ::testing::Values(
        ForceCase{"Force", ForceMode::Force, false, {10 * kStep / 2, 0, 0}, {}},
        ForceCase{"Acceleration", ForceMode::Acceleration, false, {10 * kStep, 0, 0}, {}},
        ForceCase{"Impulse", ForceMode::Impulse, false, {5, 0, 0}, {}},
        ForceCase{"VelocityChange", ForceMode::VelocityChange, false, {10, 0, 0}, {}},
        // r x J = (1,0,0) x (0,0,10) = (0,-10,0); w = that / 0.2.
        ForceCase{"ImpulseAtPoint", ForceMode::Impulse, true, {0, 0, 5}, {0, -50, 0}},
        ForceCase{"ForceAtPoint", ForceMode::Force, true, {0, 0, 10 * kStep / 2}, {0, -10 * kStep / 0.2f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlastCase {
    const char* name;
    Vector3 ballAt;
    float radius;
    float upwards;
    Vector3 expectVelocity;
    // Only the z spin is compared: the blast centre, the ball and the upward shift all lie in the
    // xy plane.
    float expectSpinZ;    friend void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }
};

// Strength 10 impulse from the origin on a 1 kg ball of radius 0.5 (I = 0.1). The push acts at the
// surface point nearest the centre, scaled by 1 - d / radius.
class Explosions : public ::testing::TestWithParam<BlastCase> {};

TEST_P(Explosions, PushFromTheNearestSurfacePointWithLinearFallOff) {
    Harness h;
    const BlastCase& c = GetParam();
    auto* rb = Ball("ball", c.ballAt, 0.5f, true, 1)->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetAngularDrag(0);
    h.Frame(kStep);
    rb->AddExplosionForce(10, Vector3::zero(), c.radius, c.upwards, ForceMode::Impulse);
    h.Frame(kStep);
    EXPECT_TRUE(Vector3::Approximately(rb->Velocity(), c.expectVelocity, 2e-3f)) << rb->Velocity().ToString();
    EXPECT_NEAR(rb->AngularVelocity().z, c.expectSpinZ, 2e-2f);
}

// d = 2.5 to the nearest point (2.5, 0, 0): f = 10 * (1 - 2.5 / 10) = 7.5.
const Vector3 kTilted = Vector3(2.5f, 1, 0).Normalized();
// The upward shift tilts the direction but not the fall-off, which still uses the true distance of
// 2.5. The direction is about (0.93, 0.37, 0), so the ball leaves at about (6.96, 2.79, 0) and
// spins at -0.5 * 7.5 * 0.37 / 0.1, about -13.9. At x = 20 the surface is 19.5 away, beyond the
// radius of 10, and gets nothing, whereas a radius of zero means full strength at that same
// distance.
INSTANTIATE_TEST_SUITE_P(
    Table, Explosions,
    ::testing::Values(BlastCase{"Straight", {3, 0, 0}, 10, 0, {7.5f, 0, 0}, 0},
                      // The centre seems 1 lower: the push tilts up and, off the centre of mass,
                      // spins the ball: (-0.5,0,0) x 7.5 dir gives z = -0.5 * 7.5 * dir.y.
                      BlastCase{"Upwards", {3, 0, 0}, 10, 1, kTilted * 7.5f, -0.5f * 7.5f * kTilted.y / 0.1f},
                      BlastCase{"OutOfReach", {20, 0, 0}, 10, 0, {0, 0, 0}, 0},
                      BlastCase{"NoFallOffAtRadiusZero", {20, 0, 0}, 0, 0, {10, 0, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rigidbody, FallsUnderGravityAndRestsOnTheGround) {
    Harness h;
    Ground();
    auto* ball = Ball("ball", {0, 3, 0}, 0.5f, true);
    h.RunFor(0.5);
    float y = ball->GetTransform()->Position().y;
    // The limit is about 2.2. Half a second of free fall reaches about 1.8, so stepping error has
    // room, and the ball has not yet met the ground.
    EXPECT_LT(y, 3.0f - 0.5f * 9.81f * 0.4f * 0.4f) << "falls at least as far as 0.4 s of free fall";
    h.RunFor(3);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.02f);
}

TEST(Rigidbody, KinematicRoundTripKeepsThePoseAndResumesFalling) {
    Harness h;
    auto* ball = Ball("ball", {0, 10, 0}, 0.5f, true, 3);
    auto* rb = ball->GetComponent<Rigidbody>();
    h.RunFor(0.3);
    rb->SetKinematic(true);
    // Read after the switch, so that the checks below compare against the pose at which the body
    // was frozen.
    Vector3 held = ball->GetTransform()->Position();
    h.RunFor(0.5);
    EXPECT_TRUE(Vector3::Approximately(ball->GetTransform()->Position(), held, 1e-5f)) << "kinematic: gravity stops";
    EXPECT_TRUE(Vector3::Approximately(rb->Velocity(), Vector3::zero()));
    // On a dynamic 3 kg body this would mean over 300 m/s. It must be dropped and not saved up, or
    // the check for resuming from rest would fail.
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
    h.RunFor(0.1);
    EXPECT_TRUE(Vector3::Approximately(ball->GetTransform()->Position(), held, 1e-5f)) << "forces do not move it";
    rb->SetKinematic(false);
    EXPECT_FLOAT_EQ(rb->Mass(), 3);
    EXPECT_TRUE(Vector3::Approximately(ball->GetTransform()->Position(), held, 1e-5f));
    EXPECT_TRUE(Vector3::Approximately(rb->Velocity(), Vector3::zero())) << "resumes from rest";
    h.RunFor(0.2);
    EXPECT_LT(ball->GetTransform()->Position().y, held.y - 0.1f) << "falls again";
    EXPECT_LT(rb->Velocity().y, -1.0f);
}

TEST(Rigidbody, MovingTheTransformTeleportsAndKinematicMovePositionPushes) {
    Harness h;
    auto* ball = Ball("ball", {0, 0.5f, 0}, 0.5f, true);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* pusher = Box("pusher", {-2, 0.5f, 0}, {1, 1, 1}, true);
    auto* prb = pusher->GetComponent<Rigidbody>();
    prb->SetKinematic(true);
    h.Frame(kStep);
    // Game code moves the Transform of a dynamic body: it jumps there.
    ball->GetTransform()->SetPosition({0, 0.5f, 5});
    h.Frame(kStep);
    EXPECT_NEAR(rb->Position().z, 5, 1e-4f);
    ball->GetTransform()->SetPosition({0, 0.5f, 0});
    h.Frame(kStep);
    // The kinematic box sweeps into the ball at 20 m/s and sends it off.
    for (int i = 1; i <= 10; ++i) {
        // Each target is 0.4 further on and one step lasts 0.02 s, which gives the 20 m/s. The
        // box's front face starts 1 m short of the ball, so contact comes in the third step.
        prb->MovePosition({-2 + 0.4f * static_cast<float>(i), 0.5f, 0});
        h.Frame(kStep);
    }
    EXPECT_NEAR(pusher->GetTransform()->Position().x, 2, 1e-4f);
    EXPECT_GT(rb->Velocity().x, 5.0f);
    EXPECT_GT(ball->GetTransform()->Position().x, 1.0f);
}

TEST(Rigidbody, ContinuousDetectionStopsAFastSmallBodyAtAThinWall) {
    for (bool continuous : {false, true}) {
        // A new Harness for each pass, so the second shot meets neither the wall nor the ball of
        // the first.
        Harness h;
        Box("wall", {0, 0, 5}, {4, 4, 0.1f}, false);
        auto* shot = Ball("shot", {0, 0, 0}, 0.05f, true, 0.1f);
        auto* rb = shot->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        if (continuous) rb->SetCollisionDetection(CollisionDetectionMode::Continuous);
        rb->SetVelocity({0, 0, 150}); // 3 m per step: further than the wall is thick
        // Without sweeping, the ball is at z = 3 after one step and 6 after two, and at neither
        // point touches the wall between 4.95 and 5.05.
        h.Frames(5, kStep);
        if (continuous) EXPECT_LT(shot->GetTransform()->Position().z, 5.0f) << "stopped at the wall";
        else EXPECT_GT(shot->GetTransform()->Position().z, 5.0f) << "a discrete body tunnels";
    }
}

TEST(Rigidbody, ChildCollidersFormOneBodyWithTheCentreOfMassBetweenThem) {
    Harness h;
    auto* root = GameObject::Create("dumbbell");
    root->GetTransform()->SetPosition({0, 5, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    // The colliders are added to children after the root already has its Rigidbody, so the body
    // has to take in shapes that arrive later.
    for (float x : {-1.0f, 3.0f}) {
        auto* end = GameObject::Create("end");
        end->GetTransform()->SetParent(root->GetTransform(), false);
        end->GetTransform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    h.Frame(kStep);
    // Two equal spheres at x = -1 and 3 balance at 1. In one step gravity first adds 9.81 * 0.02
    // to the speed, which then moves the body for 0.02 s: a drop of about 0.004.
    EXPECT_TRUE(Vector3::Approximately(rb->WorldCenterOfMass(), {1, 5 - 9.81f * kStep * kStep, 0}, 1e-3f))
        << rb->WorldCenterOfMass().ToString();
    EXPECT_EQ(root->GetComponentInChildren<SphereCollider>()->AttachedRigidbody(), rb);
}

} // namespace
