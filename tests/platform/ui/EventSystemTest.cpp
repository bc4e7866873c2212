/*
 * Checks how a screen point is resolved to a widget and how finger or mouse gestures become button
 * clicks. Build sets up two canvases with overlapping buttons whose handlers count into lowClicks
 * and highClicks, and the tests then either query EventSystem directly or drive the harness frame
 * by frame. The two table-driven tests tear down and rebuild the scene for each row, since a row
 * may alter canvases, groups or hierarchy. Counters live in the test object rather than the scene,
 * so a rebuild does not clear them.
 */
#include "UiFixture.h"

#include "platform/core/Application.h"
#include "platform/input/Fingers.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

#include <functional>
#include <vector>

using namespace platform;

namespace {

// Two overlapping canvases: "Low" at sort order 0 (enabled second) and "High" at 10 (enabled
// first). Each holds a button; they overlap around x = 250.
class EventSystemTest : public uitest::UiFixture {
public:
    // The creation order matters: high is enabled before low, so with equal sort orders low ends
    // up on top. LowButton spans x 100 to 300 and HighButton x 200 to 400, both y 380 to 580. So x
    // = 120 hits only the low one, 380 only the high one, and 250 both.
    void Build() {
        high = MakeCanvas("High", 10);
        low = MakeCanvas("Low", 0);
        lowButton = MakeButton(T(low), "LowButton", {200, 480}, {200, 200}, &lowClicks);
        highButton = MakeButton(T(high), "HighButton", {300, 480}, {200, 200}, &highClicks);
    }
    // Turns a miss into an empty string, so a table row can expect "" where Raycast returns null.
    std::string TopAt(Vector2 p) {
        GameObject* go = EventSystem::Raycast(p);
        return go ? go->Name() : "";
    }

    Canvas* high = nullptr;
    Canvas* low = nullptr;
    Button* lowButton = nullptr;
    Button* highButton = nullptr;
    int lowClicks = 0, highClicks = 0;
};

TEST_F(EventSystemTest, TopmostTargetFollowsSortOrderHierarchyAndGroups) {
    struct Case {
        const char* what;
        // Runs after Build and before the raycast; a null function leaves the standard scene as it
        // is.
        std::function<void(EventSystemTest&)> change;
        Vector2 point;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"overlap: higher sort order wins though enabled first", nullptr, {250, 480}, "HighButton"},
        {"only the low canvas covers it", nullptr, {120, 480}, "LowButton"},
        {"nothing there", nullptr, {500, 900}, ""},
        {"equal sort orders: the canvas enabled later is on top",
         [](EventSystemTest& t) { t.high->SetSortingOrder(0); }, {250, 480}, "LowButton"},
        {"hidden object lets the pointer through",
         [](EventSystemTest& t) { t.highButton->GetGameObject()->SetActive(false); }, {250, 480}, "LowButton"},
        {"disabled canvas blocks nothing",
         [](EventSystemTest& t) { t.high->SetEnabled(false); }, {250, 480}, "LowButton"},
        {"group that does not block raycasts",
         [](EventSystemTest& t) {
             // The group sits on the canvas object, yet it affects the button below it: blocking
             // is inherited down the hierarchy.
             t.high->GetGameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         }, {250, 480}, "LowButton"},
        {"group faded to alpha 0 still blocks",
         [](EventSystemTest& t) { t.high->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0); },
         {250, 480}, "HighButton"},
        {"graphic that is no raycast target",
         [](EventSystemTest& t) { t.highButton->GetComponent<Image>()->SetRaycastTarget(false); }, {250, 480},
         "LowButton"},
        {"later sibling draws and hits on top",
         [](EventSystemTest& t) { t.MakeImage(T(t.low), "Cover", {120, 480}, {50, 50}); }, {120, 480}, "Cover"},
        {"first sibling is under",
         [](EventSystemTest& t) {
             // Cover is created after LowButton and would be hit first, as in the row above.
             // Moving it to first sibling puts it underneath, although it still contains the
             // point.
             t.MakeImage(T(t.low), "Cover", {120, 480}, {50, 50})->GetTransform()->SetAsFirstSibling();
         }, {120, 480}, "LowButton"},
        {"nested canvas overriding sorting rises above the other canvas",
         [](EventSystemTest& t) {
             Canvas* nested = t.MakeCanvas("Nested", 20, T(t.low));
             // Without this the order 20 would be ignored, as the next row shows. With it, 20
             // beats High's 10 even though the parent canvas is at 0.
             nested->SetOverrideSorting(true);
             auto* rt = nested->GetRectTransform();
             // MakeRect places widgets from the parent's lower-left corner, so the nested canvas
             // has to fill its parent for {250, 480} to mean that screen pixel.
             rt->Stretch();
             t.MakeImage(T(nested), "NestedImage", {250, 480}, {20, 20});
         }, {250, 480}, "NestedImage"},
        {"nested canvas without override draws inside its parent's order",
         [](EventSystemTest& t) {
             Canvas* nested = t.MakeCanvas("Nested", 20, T(t.low));
             nested->GetRectTransform()->Stretch();
             // The image spans x 240 to 260 and so does contain the point. It loses because it
             // competes with Low's order 0, not its own 20, against High's 10.
             t.MakeImage(T(nested), "NestedImage", {250, 480}, {20, 20});
         }, {250, 480}, "HighButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework calls SetUp once per test, not per row, so the loop swaps the harness
        // itself. TearDown comes first to end the old scene before a new one exists; the last
        // row's scene is left to the framework's own TearDown.
        TearDown();
        SetUp();
        Build();
        if (c.change) c.change(*this);
        EXPECT_EQ(TopAt(c.point), c.expected);
        // The yes/no query has to agree with Raycast in every row, including those where a widget
        // is hidden or does not block.
        EXPECT_EQ(EventSystem::IsPointerOverUI(c.point), std::string(c.expected) != "");
    }
}

TEST_F(EventSystemTest, RaycastAllListsTargetsTopmostFirst) {
    Build();
    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({250, 480}, hits);
    // An assertion that stops the test, because the lines below index the first two hits.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Object->Name(), "HighButton");
    EXPECT_EQ(hits[0].SortOrder, 10);
    EXPECT_EQ(hits[1].Object->Name(), "LowButton");
}

TEST_F(EventSystemTest, NonInteractableGroupSwallowsTheClick) {
    Build();
    high->GetGameObject()->AddComponent<CanvasGroup>()->SetInteractable(false);
    harness->Tap({250, 480});
    EXPECT_EQ(highClicks, 0);
    EXPECT_EQ(lowClicks, 0); // the widget on top takes the pointer even when it cannot act
    EXPECT_FALSE(highButton->IsInteractable());
    EXPECT_EQ(highButton->CurrentState(), Selectable::SelectionState::Disabled);
    // x = 120 lies left of HighButton's edge at 200, so the tap reaches LowButton, which is
    // outside the non-interactable group.
    harness->Tap({120, 480});
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(EventSystemTest, ClickNeedsDownAndUpOnTheSameWidget) {
    struct Case {
        const char* what;
        std::function<void(Harness&)> gesture;
        // Expected counts. They share names with the fixture's counters, so the loop reads them
        // through c and the real counters without a prefix.
        int lowClicks, highClicks;
    };
    const std::vector<Case> cases = {
        {"tap", [](Harness& h) { h.Tap({120, 480}); }, 1, 0},
        {"down on one, up on the other",
         [](Harness& h) {
             h.FingerDown(0, {120, 480});
             h.Frame();
             // x = 380 is past LowButton's right edge at 300, so the finger is lifted over
             // HighButton alone. Neither the widget pressed nor the one released on may count a
             // click.
             h.FingerMove(0, {380, 480});
             h.Frame();
             h.FingerUp(0);
             h.Frame();
         }, 0, 0},
        {"slides out and back before lifting",
         [](Harness& h) {
             h.FingerDown(0, {120, 480});
             h.Frame();
             // y = 800 is above the button's top edge at 580. Leaving does not cancel the press
             // for good: what counts is the widget under the finger at the lift.
             h.FingerMove(0, {120, 800});
             h.Frame();
             h.FingerMove(0, {130, 470});
             h.Frame();
             h.FingerUp(0);
             h.Frame();
         }, 1, 0},
        {"down and up inside one frame", [](Harness& h) {
             h.FingerDown(0, {120, 480});
             // No frame runs between down and up, so the press must not be lost just because no
             // frame saw the finger held.
             h.FingerUp(0);
             h.Frame();
         }, 1, 0},
        {"lifted by focus loss is no click",
         [](Harness& h) {
             h.FingerDown(0, {120, 480});
             h.Frame();
             // The finger is still over the button and FingerUp is never called; losing focus ends
             // the touch, and that ending must not pass for a deliberate release.
             h.Focus(false);
             h.Frames(2);
             h.Focus(true);
             h.Frame();
         }, 0, 0},
        {"two fingers on two buttons",
         [](Harness& h) {
             h.FingerDown(0, {120, 480});
             h.FingerDown(1, {380, 480});
             h.Frame();
             // Lifted in the opposite order to the presses, which shows that each finger keeps its
             // own pressed widget.
             h.FingerUp(1);
             h.FingerUp(0);
             h.Frame();
         }, 1, 1},
        {"mouse", [](Harness& h) { h.Tap({380, 480}, -1); }, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        Build();
        // SetUp and Build leave the counters alone, so without this reset clicks from earlier rows
        // would add up.
        lowClicks = highClicks = 0;
        c.gesture(*harness);
        EXPECT_EQ(lowClicks, c.lowClicks);
        EXPECT_EQ(highClicks, c.highClicks);
    }
}

TEST_F(EventSystemTest, PressedTintShowsWhileThePointerIsOverThePressedButton) {
    Build();
    Image* img = lowButton->GetComponent<Image>();
    harness->FingerDown(0, {120, 480});
    // The tint is compared exactly, so ten frames are allowed for it to reach its final colour.
    harness->Frames(10);
    EXPECT_TRUE(lowButton->IsPressed());
    EXPECT_EQ(img->Tint(), lowButton->Colors().PressedColor);
    // The finger stays down but moves above the top edge at 580, which is enough to end the
    // pressed look.
    harness->FingerMove(0, {120, 900});
    harness->Frames(10);
    EXPECT_FALSE(lowButton->IsPressed());
    EXPECT_EQ(img->Tint(), lowButton->Colors().NormalColor);
    // Lifted first, so that the disabled colour is checked on a button no finger is holding.
    harness->FingerUp(0);
    harness->Frame();
    lowButton->SetInteractable(false);
    harness->Frames(10);
    EXPECT_EQ(img->Tint(), lowButton->Colors().DisabledColor);
}

TEST_F(EventSystemTest, FingersKnowWhetherTheyStartedOverUi) {
    Build();
    std::vector<bool> startedOver;
    // The handler writes to a local by reference, so it relies on fingers going down only while
    // this test body runs.
    Fingers::OnFingerDown().Add([&](const Finger& f) { startedOver.push_back(f.StartedOverGui); });
    harness->FingerDown(0, {120, 480});
    // This point is outside both buttons, which begin at y = 380. The canvas itself covers it, yet
    // an empty canvas area does not count as UI.
    harness->FingerDown(1, {500, 100});
    harness->Frame();
    EXPECT_EQ(startedOver, (std::vector<bool>{true, false}));
    // Both fingers are still down here, so Find can return them.
    EXPECT_TRUE(Fingers::Find(0)->IsOverGui());
    EXPECT_FALSE(Fingers::Find(1)->IsOverGui());
}

TEST_F(EventSystemTest, ButtonPressIsRefusedWhenNotInteractable) {
    Build();
    lowButton->Press();
    lowButton->SetInteractable(false);
    lowButton->Press();
    // Made interactable again so that the inactive object is the only reason left for the third
    // press to be refused. Only the first of the three presses counts.
    lowButton->SetInteractable(true);
    lowButton->GetGameObject()->SetActive(false);
    lowButton->Press();
    EXPECT_EQ(lowClicks, 1);
}

} // namespace
