// Dragging a prop: the pull toward the finger with its dead zone, the axes a prop may move
// along, the heavy body while held, a kinematic prop waking at its first drag, and release.
#include "game/support/ItemControllerWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using gameplaytest::Axes;
using gameplaytest::DragWorld;

namespace {

class PropDrag : public DragWorld {
protected:
    // Picks the prop at its centre, then holds the finger still at `to` for `frames` frames.
    void HoldAndPull(ItemController* prop, Vector3 to, int frames = 10) {
        h->FingerDown(0, ScreenOf(Pos(prop)));
        h->Frame();
        ASSERT_EQ(gm->HeldController(), prop);
        h->FingerMove(0, ScreenOf(to));
        h->Frames(frames);
    }
};

TEST_F(PropDrag, NoPullWhileTheFingerIsWithinHalfAUnitOfThePullPoint) {
    struct Case {
        float distance;
        bool moves;
    } cases[] = {{0.45f, false}, {0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        ItemController* prop = Prop("Crate" + std::to_string(c.moves), {0, 0, 0});
        HoldAndPull(prop, {c.distance, 0, 0});
        EXPECT_EQ(Body(prop)->Velocity().Magnitude() > 1e-3f, c.moves) << Body(prop)->Velocity().ToString();
        h->FingerUp(0);
        h->Frame();
        prop->GetGameObject()->SetActive(false);
    }
}

// Every prop is pulled up and to the right; its axis switches decide where it may go.
TEST_F(PropDrag, APropMovesOnlyAlongTheAxesItMayMoveAlong) {
    struct Case {
        const char* name;
        Axes axes;
        Vector3 finger;
        Vector3 expected; // sign of the motion on each axis
    } cases[] = {
        {"HorizontalOnly", {true, false, false}, {2, 2, 0}, {1, 0, 0}},
        {"VerticalOnly", {false, true, false}, {2, 2, 0}, {0, 1, 0}},
        // Depth follows the vertical pull: straight up pushes the prop away from the camera.
        {"DepthOnly", {false, false, true}, {0, 2, 0}, {0, 0, 1}},
        {"Free", {true, true, false}, {2, 2, 0}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemController* prop = Prop(c.name, {0, 0, 0}, c.axes);
        Vector3 start = Pos(prop);
        HoldAndPull(prop, c.finger);
        Vector3 moved = Pos(prop) - start;
        for (int axis = 0; axis < 3; ++axis) {
            if (c.expected[axis] > 0) EXPECT_GT(moved[axis], 0.02f) << "axis " << axis << " " << moved.ToString();
            else EXPECT_NEAR(moved[axis], 0, 1e-4f) << "axis " << axis << " " << moved.ToString();
        }
        h->FingerUp(0);
        h->Frame();
        prop->GetGameObject()->SetActive(false);
    }
}

TEST_F(PropDrag, HeldBodyWeighsFiftyAndGetsItsMassBackWithItsMomentumOnRelease) {
    ItemController* prop = Prop("Crate", {0, 0, 0});
    auto* line = prop->GetComponent<LineRenderer>();
    HoldAndPull(prop, {3, 0, 0});
    EXPECT_FLOAT_EQ(Body(prop)->Mass(), 50);
    EXPECT_TRUE(prop->IsDrag);
    EXPECT_TRUE(prop->IsSelected);
    EXPECT_TRUE(line->Enabled());
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_NEAR(line->GetPosition(0).x, 3, 1e-3f) << "the band runs from the finger";
    EXPECT_NEAR(line->GetPosition(1).x, Pos(prop).x, 0.25f) << "to the pull point (as of the last update)";

    Vector3 velocity = Body(prop)->Velocity();
    ASSERT_GT(velocity.x, 0.1f);
    h->FingerUp(0);
    h->Frame();
    EXPECT_FLOAT_EQ(Body(prop)->Mass(), 2);
    EXPECT_FALSE(prop->IsDrag);
    EXPECT_TRUE(prop->IsSelected) << "stays set for good";
    EXPECT_FALSE(line->Enabled());
    EXPECT_EQ(line->PositionCount(), 0);
    EXPECT_GT(Body(prop)->Velocity().x, velocity.x * 0.9f) << "a fast pull flings the prop";
    EXPECT_EQ(gm->HeldController(), nullptr);
}

// Hazards switch dragging off while a prop is held; the body must not stay at the held mass.
TEST_F(PropDrag, ReleaseGivesTheMassBackEvenWhenDraggingWasSwitchedOffMeanwhile) {
    ItemController* prop = Prop("Crate", {0, 0, 0});
    HoldAndPull(prop, {3, 0, 0}, 2);
    prop->_canDrag = false;
    h->Frames(2);
    h->FingerUp(0);
    h->Frame();
    EXPECT_FLOAT_EQ(Body(prop)->Mass(), 2);
    prop->_canDrag = true;
    HoldAndPull(prop, {3, 0, 0}, 2);
    h->FingerUp(0);
    h->Frame();
    EXPECT_FLOAT_EQ(Body(prop)->Mass(), 2) << "the next pick remembers the real mass";
}

TEST_F(PropDrag, AKinematicPropTurnsDynamicAtItsFirstDrag) {
    ItemController* prop = Prop("Anvil", {0, 0, 0});
    Body(prop)->SetKinematic(true);
    h->Frame();
    EXPECT_TRUE(Body(prop)->IsKinematic());
    // The down frame already carries the first drag update.
    h->FingerDown(0, ScreenOf(Pos(prop)));
    h->Frame();
    EXPECT_FALSE(Body(prop)->IsKinematic());
    EXPECT_TRUE(h->Log().Contains("Kinematic Anvil", LogType::Log));
    h->FingerMove(0, ScreenOf({0, 3, 0}));
    h->Frames(10);
    EXPECT_GT(Pos(prop).y, 0.02f);
}

TEST_F(PropDrag, APickedPartWithoutAPullPointIsSelectedButNeverPulled) {
    ItemController* prop = Prop("Crate", {0, 0, 0});
    DestroyImmediate(prop->GetComponent<PointClamp>());
    HoldAndPull(prop, {3, 0, 0});
    EXPECT_TRUE(prop->IsSelected);
    EXPECT_FLOAT_EQ(Body(prop)->Mass(), 2) << "its mass is left alone";
    EXPECT_NEAR(Pos(prop).x, 0, 1e-4f);
    EXPECT_TRUE(h->Log().Contains("transformSelectCrate", LogType::Log));
}

} // namespace
