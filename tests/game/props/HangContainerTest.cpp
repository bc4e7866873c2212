// The hanging container and the ladder give way once dragged past their limits, never at the
// limit itself: the container's joint breaks, the ladder lets the doll's pins go.
#include "game/props/HangContainer.h"
#include "game/props/ItemController.h"
#include "game/props/LadderAction.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/ActiveRagdoll.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds a prop beside the component under test, writes the prop's DistanceBreak directly instead
// of dragging it, and steps frames so that the component reacts. Private fields are filled by name
// through VisitFields. Each table has a row exactly on the limit and one just above it, which pins
// the comparison as strictly greater.
template <class T> void SetGiveWayField(Component* c, const char* name, T value) {
    FieldList fields;
    c->VisitFields(fields);
    const FieldList::Entry* e = fields.Find(name);
    // ASSERT_NE leaves only this helper, before the null entry is used; the calling test runs on.
    // The cast below is unchecked, so T must be the field's exact type, which is why callers wrap
    // pointers in Ref.
    ASSERT_NE(e, nullptr) << name;
    *static_cast<T*>(e->field) = value;
}

// Counts messages that begin with the prefix; rfind from position 0 can match nowhere else, so the
// distance logged after "Break " doesn't matter.
int LoggedStartingWith(Harness& h, const std::string& prefix) {
    int n = 0;
    for (auto& m : h.Log().Messages())
        n += m.message.rfind(prefix, 0) == 0;
    return n;
}

struct HangingBox {
    HangContainer* container;
    ItemController* prop;
    ConfigurableJoint* joint;
    Rigidbody* body;
};

// A 2 kg box held to the world by a locked joint at (0, 3, 0).
HangingBox HangBox() {
    GameObject* go = GameObject::Create("Container");
    go->GetTransform()->SetPosition({0, 3, 0});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(2);
    auto* joint = go->AddComponent<ConfigurableJoint>();
    // With all three linear axes locked, only the removal of the joint lets the box fall.
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    auto* prop = go->AddComponent<ItemController>();
    auto* c = go->AddComponent<HangContainer>();
    SetGiveWayField(c, "_joint", Ref<ConfigurableJoint>(joint));
    SetGiveWayField(c, "_itemController", Ref<ItemController>(prop));
    return {c, prop, joint, rb};
}

TEST(HangContainer, BreaksItsJointOnlyWhenTheDragDistanceExceedsTheLimit) {
    // The limit is 4: the row at 4 must hold and 4.01 must break.
    struct Case {
        float distance;
        bool breaks;
    } cases[] = {{0, false}, {3.9f, false}, {4, false}, {4.01f, true}, {9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Harness h;
        HangingBox box = HangBox();
        // Taken while the joint still exists: the Ref turns empty once the joint is removed, which
        // the raw pointer in the box can't show.
        Ref<ConfigurableJoint> joint(box.joint);
        h.Frames(5, 0.02);
        box.prop->DistanceBreak = c.distance;
        h.Frames(30, 0.02);
        EXPECT_EQ(!joint, c.breaks) << "a broken joint is removed";
        EXPECT_EQ(LoggedStartingWith(h, "Break ") > 0, c.breaks);
        if (c.breaks) {
            // The 30 frames last 0.6 s, enough to fall more than one unit from y = 3.
            EXPECT_LT(box.body->Position().y, 2.0f) << "the container falls once the joint is gone";
            // One line per frame, so the logging goes on after the joint has gone.
            EXPECT_EQ(LoggedStartingWith(h, "Break "), 30) << "logged every frame while above the limit";
        } else {
            EXPECT_NEAR(box.body->Position().y, 3, 0.01f);
        }
    }
}

TEST(HangContainer, LogsTheDistanceAndLeavesAMissingJointAlone) {
    Harness h;
    GameObject* go = GameObject::Create("NoJoint");
    auto* prop = go->AddComponent<ItemController>();
    auto* c = go->AddComponent<HangContainer>();
    SetGiveWayField(c, "_itemController", Ref<ItemController>(prop));
    // Called directly, with no frame stepped. The distance is above the limit, so the break is
    // attempted although _joint was never set.
    c->OnJointBreakAction(4.5f);
    EXPECT_TRUE(h.Log().Contains("Break 4.5", LogType::Log));
}

TEST(LadderAction, LetsTheDollsPinsGoOnceDraggedPastTheLimitAndForGood) {
    // Here the limit is 1; a pin weight of 1 means the doll is still held, 0 that it was let go.
    struct Case {
        float distance;
        float pinWeight;
    } cases[] = {{0.5f, 1}, {1, 1}, {1.05f, 0}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Harness h;
        auto* driver = GameObject::Create("Doll")->AddComponent<ActiveRagdoll>();
        GameObject* ladder = GameObject::Create("Ladder");
        auto* prop = ladder->AddComponent<ItemController>();
        auto* action = ladder->AddComponent<LadderAction>();
        SetGiveWayField(action, "_ragdollDriver", Ref<ActiveRagdoll>(driver));
        SetGiveWayField(action, "_itemController", Ref<ItemController>(prop));
        h.Frame();
        prop->DistanceBreak = c.distance;
        h.Frame();
        EXPECT_FLOAT_EQ(driver->PinWeight(), c.pinWeight);
        // Back under the limit, a released doll must not be pinned again.
        prop->DistanceBreak = 0;
        h.Frame();
        EXPECT_FLOAT_EQ(driver->PinWeight(), c.pinWeight) << "a released doll stays released";
    }
}

} // namespace
