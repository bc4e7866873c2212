/*
 * Loads physics templates from the test asset folder and checks both outcomes: a faulty one yields
 * null plus an error naming the field, and a good one yields a prototype whose copy behaves
 * correctly when simulated. The fixture points the static asset root at the test assets and resets
 * it afterwards, with a Harness supplying the log and the frames. The faulty cases come from a
 * table and share one test body.
 */
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;

namespace {

class PhysicsTemplates : public ::testing::Test {
protected:
    void SetUp() override { Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS); }
    void TearDown() override { Resources::SetAssetRoot({}); }
    Harness h;
};

struct BadCase {
    // Used three ways: as the resource name under Physics/, as text the error must contain, and as
    // the test's name suffix.
    const char* file;
    const char* mentions; // the field the error must name
    friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.file; }
};

class BadPhysicsTemplates : public PhysicsTemplates, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadPhysicsTemplates, FailToLoadWithAnErrorNamingTheField) {
    const BadCase& c = GetParam();
    EXPECT_EQ(Resources::Load(std::string("Physics/") + c.file), nullptr);
    // File and field must occur together in a single message of type Error; a warning, or two
    // messages with one half each, does not count.
    bool named = false;
    for (auto& m : h.Log().Messages())
        if (m.type == LogType::Error && m.message.find(c.file) != std::string::npos &&
            m.message.find(c.mentions) != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << "no error naming " << c.mentions;
}

INSTANTIATE_TEST_SUITE_P(Table, BadPhysicsTemplates,
                         ::testing::Values(BadCase{"NegativeMass", "/components/0: _mass"},
                                           BadCase{"FlatBox", "_size"},
                                           BadCase{"PointSphere", "_radius"},
                                           BadCase{"JointToMissingBody", "_connectedBody"},
                                           BadCase{"JointToObjectWithoutBody", "_connectedBody"}),
                         [](const auto& info) { return std::string(info.param.file); });

TEST_F(PhysicsTemplates, AGoodTemplateLoadsAndItsCopyIsSimulated) {
    GameObject* proto = Resources::Load("Physics/HingedDoor");
    ASSERT_NE(proto, nullptr);
    GameObject* door = Instantiate(proto, Vector3(0, 3, 0), Quaternion::identity());
    Transform* leaf = door->GetTransform()->Find("Leaf");
    ASSERT_NE(leaf, nullptr);
    auto* joint = leaf->GetGameObject()->GetComponent<ConfigurableJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(std::isinf(joint->BreakForce()));
    EXPECT_FLOAT_EQ(joint->BreakTorque(), 500);
    // The reference has to lead to the Frame inside this copy; a body belonging to the prototype
    // would fail here.
    EXPECT_EQ(joint->ConnectedBody(), door->GetTransform()->Find("Frame")->GetGameObject()->GetComponent<Rigidbody>());
    EXPECT_EQ(joint->AngularXMotion(), ConfigurableJointMotion::Limited);
    auto* rb = leaf->GetGameObject()->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->Mass(), 4);
    EXPECT_EQ(rb->CollisionDetection(), CollisionDetectionMode::Continuous);
    // Hinged on the kinematic frame: the leaf hangs where it is instead of falling.
    h.RunFor(1);
    // Free fall over this second would drop the leaf by about 4.9 m, so staying within 0.05 shows
    // that the joint carries it.
    EXPECT_NEAR(leaf->Position().y, 3, 0.05f);
    // Pushes along z at a point 0.5 to the side of the leaf's position, which gives the leverage
    // that turns it about the hinge.
    rb->AddForceAtPosition({0, 0, 6}, leaf->Position() + Vector3(0.5f, 0, 0), ForceMode::Impulse);
    h.RunFor(0.5);
    // Stops the test here if the push broke the joint, since a loose leaf could also turn by 20
    // degrees.
    ASSERT_FALSE(joint->IsBroken());
    EXPECT_GT(Quaternion::Angle(Quaternion::identity(), leaf->Rotation()), 20.0f) << "swings about the hinge";
    // The leaf keeps its 0.6 distance from the door's origin, so it moved along an arc and did not
    // drift away.
    EXPECT_NEAR(Vector3::Distance(leaf->Position(), Vector3(0, 3, 0)), 0.6f, 0.05f) << "around the frame";
}

} // namespace
