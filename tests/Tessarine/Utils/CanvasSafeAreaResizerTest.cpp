/*
 * Checks that the resizer turns the screen's safe area into panel anchors, and that changes of
 * screen size are announced through an event shared by all resizers. The single test runs in
 * stages that build on each other: first fit, nothing changed, safe area changed, size changed,
 * first resizer destroyed. Screen settings are global, so the fixture resets them before and
 * after.
 */
#include "Tessarine/Utils/CanvasSafeAreaResizer.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::Utils::CanvasSafeAreaResizer;

namespace {

class SafeArea : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
    // A canvas whose first child is the panel to fit.
    std::pair<CanvasSafeAreaResizer*, RectTransform*> Make(const char* name) {
        auto* root = RectTransform::CreateObject(name);
        // Kept inactive while it is put together, so the resizer becomes active only once the
        // canvas, the panel and the Reset call are in place.
        root->GetGameObject()->SetActive(false);
        root->GetGameObject()->AddComponent<Canvas>();
        auto* panel = RectTransform::CreateObject("Panel", root);
        auto* r = root->GetGameObject()->AddComponent<CanvasSafeAreaResizer>();
        r->Reset();
        root->GetGameObject()->SetActive(true);
        return {r, panel};
    }
    Harness h;
};

TEST_F(SafeArea, PanelIsAnchoredToTheSafeAreaAndRefittedOncePerChange) {
    Screen::SetSize(1000, 2000);
    Screen::SetSafeArea(Rect(0, 100, 1000, 1800));
    auto [first, panelA] = Make("A");
    auto [second, panelB] = Make("B");
    // Anchors are fractions of the screen: 100 / 2000 = 0.05 at the bottom, (100 + 1800) / 2000 =
    // 0.95 at the top.
    EXPECT_FLOAT_EQ(panelA->AnchorMin().y, 0.05f);
    EXPECT_FLOAT_EQ(panelA->AnchorMax().y, 0.95f);
    EXPECT_FLOAT_EQ(panelB->AnchorMax().x, 1.0f);
    ASSERT_EQ(CanvasSafeAreaResizer::Helpers().size(), 2u);

    int changes = 0;
    CanvasSafeAreaResizer::OnResolutionOrOrientationChanged().Add([&] { ++changes; });
    // Moved by hand as a marker: a needless refit would put 0.05 back.
    panelA->SetAnchorMin({0, 0});
    panelB->SetAnchorMin({0, 0});
    h.Frames(3);
    EXPECT_FLOAT_EQ(panelA->AnchorMin().y, 0) << "nothing changed, nothing re-applied";

    Screen::SetSafeArea(Rect(0, 200, 1000, 1700));
    h.Frames(3);
    // 200 / 2000 = 0.1, and both panels follow the same change.
    EXPECT_FLOAT_EQ(panelA->AnchorMin().y, 0.1f);
    EXPECT_FLOAT_EQ(panelB->AnchorMin().y, 0.1f);
    EXPECT_EQ(changes, 0) << "the safe area alone is no resolution change";

    // Turning the device: one notification though width and height both change.
    Screen::SetSize(2000, 1000);
    h.Frames(3);
    EXPECT_EQ(changes, 1);

    // The first resizer gone, the next one takes over the checks.
    Destroy(first->GetGameObject());
    // The destroyed resizer leaves the Helpers list by the end of this frame, so the count is
    // taken after it.
    h.Frame();
    ASSERT_EQ(CanvasSafeAreaResizer::Helpers().size(), 1u);
    Screen::SetSize(1000, 2000);
    h.Frames(2);
    // One more than before: the remaining resizer announces the change, and only once.
    EXPECT_EQ(changes, 2);
}

} // namespace
