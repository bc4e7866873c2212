/*
 * Checks rays, sphere sweeps and overlap queries against a small fixed scene of ball, box and wall
 * lined up along z. The fixture builds the scene anew for each test and gives every object its own
 * layer, so that masks can single one out. Expected distances follow from the positions and sizes
 * set there, and most queries run without a frame in between. Tests that need another arrangement
 * alter or add objects themselves.
 */
#include "PhysicsScene.h"

#include "platform/core/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;
using namespace physicstest;

namespace {

// Along +z from the origin: a doll-layer ball at 5, an obstacle box at 10 (front face at 9.5) and
// a static wall far away at 900.
class Queries : public ::testing::Test {
protected:
    void SetUp() override {
        ball = Ball("ball", {0, 0, 5}, 0.5f, true);
        // Keeps the ball on the z axis in a test that runs a frame.
        ball->GetComponent<Rigidbody>()->SetUseGravity(false);
        ball->SetLayer(LayerMask::Doll);
        box = Box("box", {0, 0, 10}, {1, 1, 1}, false);
        box->SetLayer(LayerMask::Obstacle);
        // Left on the layer it was created with, which the mask test below relies on being
        // Default.
        wall = Box("wall", {0, 0, 900}, {20, 20, 1}, false);
    }
    Harness h;
    GameObject* ball = nullptr;
    GameObject* box = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(Queries, RaycastReturnsTheNearestHitWithItsBodyPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, ball->GetComponent<SphereCollider>());
    EXPECT_EQ(hit.rigidbody, ball->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, ball->GetTransform());
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(hit.point, {0, 0, 4.5f}, 1e-3f));
    EXPECT_TRUE(Vector3::Approximately(hit.normal, {0, 0, -1}, 1e-3f));
}

TEST_F(Queries, LayerMasksSkipNearerCollidersAndUnlimitedRaysReachFarOnes) {
    RaycastHit hit;
    // Masks hold one bit per layer, hence the shift. The ball at 4.5 is nearer but its bit is not
    // set, so the ray goes on to the box.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, 1u << LayerMask::Obstacle));
    EXPECT_EQ(hit.collider->GetGameObject(), box);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, box->GetTransform());
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, 1u << LayerMask::Default));
    EXPECT_EQ(hit.collider->GetGameObject(), wall);
    EXPECT_NEAR(hit.distance, 899.5f, 1e-2f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 4.0f)) << "short of the ball";
    // Clears the bits of the ball's and the box's layers and bit 0, which is the wall's Default
    // layer, so nothing in the scene is left to hit.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, ~(1u << LayerMask::Doll) & ~(1u << LayerMask::Obstacle) & ~1u));
}

TEST_F(Queries, RaysAndSweepsIgnoreWhatTheyStartIn) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), box) << "from inside the ball";
    // The sphere spans z from 3.7 to 4.7 and the ball begins at 4.5, so they already overlap by
    // 0.2 and the sweep has to pass over the ball.
    ASSERT_TRUE(Physics::SphereCast({0, 0, 4.2f}, 0.5f, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), box) << "overlapping the ball at the start";
}

TEST_F(Queries, SphereCastCatchesWhatAThinRayMisses) {
    RaycastHit hit;
    // At x = 0.8 the ray clears the ball's radius of 0.5, while a sphere of radius 0.5 meets it
    // because 0.8 is less than 0.5 + 0.5.
    EXPECT_FALSE(Physics::Raycast({0.8f, 0, 0}, {0, 0, 1}, hit, 20, 1u << LayerMask::Doll));
    ASSERT_TRUE(Physics::SphereCast({0.8f, 0, 0}, 0.5f, {0, 0, 1}, hit, 20, 1u << LayerMask::Doll));
    EXPECT_EQ(hit.collider->GetGameObject(), ball);
    // Touches where the sphere centre has moved to z = 5 - sqrt(1 - 0.8^2) = 4.4.
    EXPECT_NEAR(hit.distance, 4.4f, 0.02f);
    EXPECT_NEAR(Vector3::Distance(hit.point, {0, 0, 5}), 0.5f, 0.01f) << "the point is on the ball";
}

TEST_F(Queries, TriggersFollowTheQueryOptionAndTheWorldDefault) {
    box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    RaycastHit hit;
    uint32_t obstacle = 1u << LayerMask::Obstacle;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, obstacle)) << "hit by default";
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, obstacle, QueryTriggerInteraction::Ignore));
    // Changes the default for queries that pass no option. An explicit option wins in both
    // directions: Ignore skips the trigger while the default is on, and Collide hits it while the
    // default is off.
    Physics::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, obstacle));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, obstacle, QueryTriggerInteraction::Collide));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, 1, obstacle).empty());
}

TEST_F(Queries, OverlapSphereReturnsEveryColliderTouchingOrInsideOnce) {
    auto* inner = Ball("inner", {0, 0, 7}, 0.1f, false);
    // The sphere covers z from 4.5 to 10.5: it cuts into the ball and the box and holds the small
    // inner ball, from 6.9 to 7.1, entirely inside, where no surfaces meet.
    auto found = Physics::OverlapSphere({0, 0, 7.5f}, 3);
    auto has = [&](GameObject* go) {
        return std::count_if(found.begin(), found.end(), [&](Collider* c) { return c->GetGameObject() == go; });
    };
    // The total of three together with a count of one for each object rules out both duplicates
    // and strangers.
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(has(ball), 1);
    EXPECT_EQ(has(box), 1);
    EXPECT_EQ(has(inner), 1);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 7.5f}, 3, 1u << LayerMask::Doll).size(), 1u);
    // Covers z from 7.7 to 8.3, between the inner ball's end at 7.1 and the box's face at 9.5.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 8}, 0.3f).empty()) << "in the gaps between them";
}

TEST_F(Queries, RaycastAllListsHitsNearestFirst) {
    auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->GetGameObject(), ball);
    EXPECT_EQ(hits[1].collider->GetGameObject(), box);
    EXPECT_EQ(hits[2].collider->GetGameObject(), wall);
}

TEST_F(Queries, ObjectsMadeThisFrameAndTeleportsAreFoundAtOnce) {
    auto* fresh = Box("fresh", {0, 0, 2}, {1, 1, 1}, false);
    RaycastHit hit;
    // No frame has run since the box was made, so the query itself must see the new collider.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), fresh);
    Destroy(fresh);
    // Lets the destruction take effect before the ball is moved. The teleport that follows is
    // again queried without a frame in between.
    h.Frame();
    ball->GetComponent<Rigidbody>()->SetPosition({0, 0, 1});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->GetGameObject(), ball);
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
}

} // namespace
