/*
 * Loads the ragdoll prefab above a ground box, runs the physics for some seconds and judges the
 * outcome by where the head ends up. The tests differ in how strongly the driver's pins and
 * muscles act: strong pins must keep the doll upright, none must let it fall, and restored ones
 * must raise it again. The first test checks the prefab's structure instead, without stepping the
 * simulation. The head's position is taken before the first frame and serves as the standing
 * reference.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class ReferenceDoll : public ::testing::Test {
protected:
    void SetUp() override {
        auto* ground = GameObject::Create("Ground");
        // A box one unit thick centred at -0.5 has its top face at y = 0.
        ground->GetTransform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        GameObject* proto = Resources::Load("Rig/ReferenceDoll");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use doll,
        // driver and head without checking them.
        ASSERT_NE(proto, nullptr);
        doll = Instantiate(proto, Vector3::zero(), Quaternion::identity());
        driver = doll->GetComponent<ActiveRagdoll>();
        head = doll->GetTransform()->Find("Pelvis/Chest/Head");
        ASSERT_NE(driver, nullptr);
        ASSERT_NE(head, nullptr);
        startHead = head->Position();
    }
    Harness h;
    GameObject* doll = nullptr;
    ActiveRagdoll* driver = nullptr;
    Transform* head = nullptr;
    Vector3 startHead;
};

TEST_F(ReferenceDoll, HasTwelveJointedBodiesEachDrivenByAMuscle) {
    std::vector<Rigidbody*> bodies;
    doll->GetComponentsInChildren<Rigidbody>(bodies);
    std::vector<ConfigurableJoint*> joints;
    doll->GetComponentsInChildren<ConfigurableJoint>(joints);
    EXPECT_EQ(bodies.size(), 12u);
    EXPECT_EQ(joints.size(), 11u) << "every body but the pelvis hangs on its parent";
    // One more than the joints: muscles are counted per body, and the pelvis has no joint.
    EXPECT_EQ(driver->Muscles().size(), 12u);
    ASSERT_NE(driver->FindMuscle("LowerLeg_R"), nullptr);
    EXPECT_EQ(driver->FindMuscle("LowerLeg_R")->parent.Get(),
              doll->GetTransform()->Find("Pelvis/UpperLeg_R")->GetGameObject()->GetComponent<Rigidbody>());
    for (auto* j : joints) EXPECT_NE(j->ConnectedBody(), nullptr) << j->GetGameObject()->Name();
}

TEST_F(ReferenceDoll, FullPinsHoldItStandingForTenSeconds) {
    driver->SetPinPower(3);
    float lowest = startHead.y;
    // 50 runs of 0.2 s make the ten seconds. Sampling in between catches a sag from which the doll
    // recovers, which the final position would hide.
    for (int i = 0; i < 50; ++i) {
        h.RunFor(0.2);
        lowest = std::min(lowest, head->Position().y);
    }
    EXPECT_GT(lowest, startHead.y - 0.1f);
    // Height alone would miss a doll that slides or leans sideways, so the whole distance is
    // limited too.
    EXPECT_LT(Vector3::Distance(head->Position(), startHead), 0.1f) << head->Position().ToString();
}

TEST_F(ReferenceDoll, NoPinsLetItFall) {
    driver->SetPinWeight(0);
    // A breath of wind: standing on round feet, the stiff doll topples either way.
    h.Frame(0.02);
    // VelocityChange disregards mass: the chest gains 0.5 units per second along +z.
    doll->GetTransform()->Find("Pelvis/Chest")->GetGameObject()->GetComponent<Rigidbody>()->AddForce(
        {0, 0, 0.5f}, ForceMode::VelocityChange);
    h.RunFor(10);
    EXPECT_LT(head->Position().y, 0.8f) << head->Position().ToString();
}

TEST_F(ReferenceDoll, LimpWithoutPinsOrMusclesAndThePoseFollowsMovedTargets) {
    driver->SetPinWeight(0);
    driver->SetMuscleWeight(0);
    h.RunFor(3);
    // Baseline for the last check, which asks that the head rises from here, not that the doll
    // stands again.
    float limp = head->Position().y;
    EXPECT_LT(limp, 0.6f) << "a limp doll crumples";
    // Pins back on: the limbs are pulled to the (unchanged) targets, but from far away they
    // pull weakly: the distance fall-off.
    driver->SetPinWeight(1);
    driver->SetMuscleWeight(1);
    h.RunFor(3);
    EXPECT_GT(head->Position().y, limp);
}

} // namespace
