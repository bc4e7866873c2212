/*
 * Checks how anchors, pivots, offsets, scale and rotation turn into pixel rectangles on a 540x960
 * screen. Tests set properties, force a layout with Layout or a harness frame, then compare
 * ScreenRect with values worked out by hand. Canvases from ScaledCanvas measure 1080x1920 units,
 * so one unit is half a pixel there; those from MakeCanvas use pixels directly. Rectangles are
 * given as lower-left corner and size, with y pointing up.
 */
#include "UiFixture.h"

#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UiSystem.h"

#include <vector>

using namespace platform;

namespace {

class RectTransformTest : public uitest::UiFixture {
protected:
    // A root canvas scaled from the 1080x1920 reference.
    Canvas* ScaledCanvas(float match = 0) {
        Canvas* c = MakeCanvas("Canvas", 0);
        c->GetGameObject()->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(match);
        return c;
    }
    // Applies pending changes straight away, so rectangles can be read without running a frame.
    static void Layout() { UiSystem::Current()->LayoutNow(); }
    static void ExpectRect(const Rect& got, const Rect& want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
        EXPECT_NEAR(got.width, want.width, 1e-3f);
        EXPECT_NEAR(got.height, want.height, 1e-3f);
    }
};

TEST_F(RectTransformTest, CanvasScalerMatchesWidthHeightOrBoth) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // On 1080x960 the width ratio is 1080 / 1080 = 1 and the height ratio 960 / 1920 = 0.5.
    // Matching halfway gives sqrt(1 * 0.5) = 0.7071, where a plain average would give 0.75.
    const std::vector<Case> cases = {
        {540, 960, 0, 0.5f},     // same aspect: any match
        {540, 960, 1, 0.5f},
        {1080, 960, 0, 1.0f},    // wide screen, matching width
        {1080, 960, 1, 0.5f},    // ... matching height
        {1080, 960, 0.5f, 0.70710678f}, // geometric middle
    };
    for (auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        // The scaler is used without a canvas, because ScaleFor takes the screen size as an
        // argument.
        CanvasScaler s;
        s.SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(s.ScaleFor({float(c.w), float(c.h)}), c.scale, 1e-5f) << c.w << "x" << c.h << " match " << c.match;
    }
    Canvas* canvas = ScaledCanvas();
    // The canvas was made while the screen still had the last row's size, so this also shows that
    // the scale follows a later resize: 540 / 1080 = 0.5.
    Screen::SetSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->CanvasSize(), Vector2(1080, 1920));
}

TEST_F(RectTransformTest, AnchorsPivotAndOffsetsPlaceRectsOnScreen) {
    Canvas* canvas = ScaledCanvas();
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Rect screen; // pixels: canvas units are half a pixel here
    };
    // The first row, traced: the anchor is at (540, 0) units, the pivot 200 above it, and half of
    // 400x120 puts the corner at (340, 140), which is (170, 70) in pixels. Where anchors are
    // apart, sizeDelta is added to their span: 1080 - 40 = 1040 units, or 520 pixels.
    const std::vector<Case> cases = {
        {"bottom-centre button", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 200}, {400, 120}, {170, 70, 200, 60}},
        {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {100, 100}, {480, 900, 50, 50}},
        {"full stretch less a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {10, 10, 520, 940}},
        {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {0, 860, 540, 100}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* rt = RectTransform::CreateObject("R", T(canvas));
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchored);
        rt->SetSizeDelta(c.sizeDelta);
        Layout();
        ExpectRect(rt->ScreenRect(), c.screen);
        // The rectangle computed on demand has to agree with the one stored by the layout.
        ExpectRect(rt->GetRect(), rt->LaidOutRect());
        DestroyImmediate(rt->GetGameObject());
    }
}

TEST_F(RectTransformTest, OffsetsRoundTripThroughAnchoredPositionAndSize) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* rt = RectTransform::CreateObject("R", T(canvas));
    // An off-centre pivot, so that offsets which ignored it would not come back unchanged.
    rt->SetPivot({0.25f, 0.75f});
    rt->Stretch({-2, -2}, {2, 2});
    EXPECT_EQ(rt->OffsetMin(), Vector2(-2, -2));
    EXPECT_EQ(rt->OffsetMax(), Vector2(2, 2));
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    // Setting the maximum afterwards must leave the minimum where it was, although both are
    // expressed through the same position and size.
    EXPECT_EQ(rt->OffsetMin(), Vector2(10, 20));
    EXPECT_EQ(rt->OffsetMax(), Vector2(-30, -40));
    Layout();
    // The canvas is 540x960, so 540 - 10 - 30 = 500 and 960 - 20 - 40 = 900.
    ExpectRect(rt->ScreenRect(), {10, 20, 500, 900});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // The anchors still span the 540 wide canvas, so the call has to reach a final width of 100
    // and not merely add 100 to the span.
    EXPECT_NEAR(rt->Size().x, 100, 1e-4f);
}

TEST_F(RectTransformTest, ScaleAndRotationApplyAboutThePivot) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* rt = MakeRect(T(canvas), "R", {270, 480}, {100, 50});
    rt->SetLocalScale({2, 2, 1});
    Layout();
    // Doubling about the centre pivot (270, 480) moves the corner from (220, 455) to (170, 430).
    ExpectRect(rt->ScreenRect(), {170, 430, 200, 100});
    rt->SetLocalScale({1, 1, 1});
    rt->SetLocalEulerAngles({0, 0, 90});
    Layout();
    // A quarter turn swaps width and height around the same centre: 270 - 25 = 245 and 480 - 50 =
    // 430.
    ExpectRect(rt->ScreenRect(), {245, 430, 50, 100});
    // Both points are 40 pixels from the pivot. Upwards is inside only once rotated (half height
    // 50, not 25), and sideways only when not rotated, so the test must follow the rotation.
    EXPECT_TRUE(rt->ContainsScreenPoint({270, 520}));
    EXPECT_FALSE(rt->ContainsScreenPoint({310, 480}));
}

TEST_F(RectTransformTest, MovingLocalPositionMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* parent = MakeRect(T(canvas), "Parent", {270, 480}, {200, 200});
    auto* rt = MakeRect(parent, "R", {100, 100}, {10, 10});
    Layout();
    EXPECT_EQ(rt->LocalPosition(), Vector3(0, 0, 0)); // centred on the parent's pivot
    ExpectRect(rt->ScreenRect(), {265, 475, 10, 10});
    rt->SetLocalPosition({30, -10, 0}); // as a position tween would
    harness->Frame();
    // The local position counts from the parent's pivot and the anchored one from its lower-left
    // corner, 100 away on each axis: 100 + 30 = 130 and 100 - 10 = 90.
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(130, 90));
    ExpectRect(rt->ScreenRect(), {295, 465, 10, 10});
    EXPECT_NEAR(rt->Position().x, 300, 1e-3f); // world position is in pixels
}

TEST_F(RectTransformTest, PlainTransformChildFillsItsParentsRect) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* parent = MakeRect(T(canvas), "Parent", {270, 480}, {200, 100});
    // This object has an ordinary transform and no rectangle of its own, so the child has to
    // stretch to the rectangle of the parent above it.
    GameObject* plain = GameObject::Create("Plain");
    plain->GetTransform()->SetParent(parent, false);
    auto* child = RectTransform::CreateObject("Child", plain->GetTransform());
    child->Stretch();
    Layout();
    ExpectRect(child->ScreenRect(), {170, 430, 200, 100});
}

} // namespace
