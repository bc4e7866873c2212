/*
 * Builds small canvases in code, asks the current UiSystem for their draw lists, and checks
 * triangles, vertex colours, texture ids and sort order as plain data. The tests add widgets to
 * the canvas made in SetUp, or to further ones, call Build, and usually flatten the result with
 * Vertices so that BoundsOf and Area can reduce it to a few numbers. Build can be called again
 * after a setter to see its effect without running a frame. The sprite test also writes its own
 * PNG and points the shared asset root at it until the test ends.
 */
#include "UiFixture.h"

#include "platform/core/Resources.h"
#include "platform/render/UiTextures.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

using namespace platform;

namespace {

// Starts inside out, so the first vertex sets all four sides. With no vertices it stays inverted
// and fails a bounds check instead of passing for a box of zero size.
struct Bounds2 {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

class GraphicsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas("Canvas", 0);
    }
    std::vector<UiDrawList> Build() {
        std::vector<UiDrawList> lists;
        UiSystem::Current()->BuildDrawLists(lists);
        return lists;
    }
    // Keeps list, command and vertex order, so v[0] is the first vertex drawn. The borders between
    // canvases and textures are lost here; tests that care about them read the lists themselves.
    static std::vector<UiVertex> Vertices(const std::vector<UiDrawList>& lists) {
        std::vector<UiVertex> out;
        for (auto& l : lists)
            for (auto& c : l.cmds) out.insert(out.end(), c.vertices.begin(), c.vertices.end());
        return out;
    }
    static Bounds2 BoundsOf(const std::vector<UiVertex>& v) {
        Bounds2 b;
        for (auto& p : v) {
            b.x0 = std::min(b.x0, p.pos.x);
            b.y0 = std::min(b.y0, p.pos.y);
            b.x1 = std::max(b.x1, p.pos.x);
            b.y1 = std::max(b.y1, p.pos.y);
        }
        return b;
    }
    // Takes three vertices per triangle, without indices, and sums half the absolute cross
    // product, so winding does not matter. A 100x50 quad gives 2500 + 2500 = 5000. Overlapping
    // triangles count twice, which makes a wrong tiling show up as too much area.
    static float Area(const std::vector<UiVertex>& v) {
        float a = 0;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            Vector2 p = v[i].pos, q = v[i + 1].pos, r = v[i + 2].pos;
            a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
        }
        return a;
    }
    Canvas* canvas = nullptr;
};

TEST_F(GraphicsTest, ImageDrawsItsRectInItsColour) {
    Image* img = MakeImage(T(canvas), "Img", {270, 480}, {100, 50});
    img->SetColor({1, 0, 0, 0.5f});
    auto lists = Build();
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].cmds.size(), 1u);
    EXPECT_EQ(lists[0].cmds[0].textureId, 0);
    auto v = Vertices(lists);
    ASSERT_EQ(v.size(), 6u);
    Bounds2 b = BoundsOf(v);
    // Centre 270 less half of 100 is 220, and centre 480 less half of 50 is 455.
    EXPECT_FLOAT_EQ(b.x0, 220);
    EXPECT_FLOAT_EQ(b.x1, 320);
    EXPECT_FLOAT_EQ(b.y0, 455);
    EXPECT_FLOAT_EQ(b.y1, 505);
    EXPECT_EQ(v[0].color, Color(1, 0, 0, 0.5f));
}

TEST_F(GraphicsTest, FilledImagesCoverTheirFraction) {
    struct Case {
        const char* what;
        Image::FillMethod method;
        int origin;
        float amount;
        Rect covered; // pixels; the image spans (220, 430)-(320, 530)
    };
    // Rects are x, y, width, height with y growing upwards. A quarter of 100 pixels from the right
    // starts at 320 - 25 = 295. A clockwise quarter turn from the bottom sweeps from straight down
    // to straight left, which is the 50x50 square at (220, 430).
    const std::vector<Case> cases = {
        {"horizontal from the left", Image::FillMethod::Horizontal, 0, 0.25f, {220, 430, 25, 100}},
        {"horizontal from the right", Image::FillMethod::Horizontal, 1, 0.25f, {295, 430, 25, 100}},
        {"vertical from the bottom", Image::FillMethod::Vertical, 0, 0.5f, {220, 430, 100, 50}},
        {"radial from the bottom, clockwise: the lower-left quarter", Image::FillMethod::Radial360, 0, 0.25f,
         {220, 430, 50, 50}},
        {"radial from the top, half way: the right half", Image::FillMethod::Radial360, 2, 0.5f, {270, 430, 50, 100}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Image* img = MakeImage(T(canvas), "Bar", {270, 480}, {100, 100});
        img->SetType(Image::Type::Filled);
        img->SetFillMethod(c.method);
        img->SetFillOrigin(c.origin);
        img->SetFillAmount(c.amount);
        auto v = Vertices(Build());
        Bounds2 b = BoundsOf(v);
        EXPECT_NEAR(b.x0, c.covered.xMin(), 1e-3f);
        EXPECT_NEAR(b.x1, c.covered.xMax(), 1e-3f);
        EXPECT_NEAR(b.y0, c.covered.yMin(), 1e-3f);
        EXPECT_NEAR(b.y1, c.covered.yMax(), 1e-3f);
        // Bounds alone would accept a wrong shape inside the right box, so the covered area has to
        // match too.
        EXPECT_NEAR(Area(v), c.covered.width * c.covered.height, 0.5f);
        // The cases share one canvas: an image left behind would add its triangles to the next
        // case's bounds and area.
        DestroyImmediate(img->GetGameObject());
    }
    Image* empty = MakeImage(T(canvas), "Empty", {270, 480}, {100, 100});
    empty->SetType(Image::Type::Filled);
    empty->SetFillAmount(0);
    EXPECT_TRUE(Build().empty());
}

TEST_F(GraphicsTest, RoundedRectIsNineSlicesOfTheDisc) {
    Image* img = MakeImage(T(canvas), "Button", {270, 480}, {200, 100});
    img->SetCornerRadius(30);
    auto lists = Build();
    auto v = Vertices(lists);
    // Nine patches of two triangles. They still tile the whole 200x100 rect, as the area check
    // shows; the rounding comes from the disc texture, not from the geometry.
    EXPECT_EQ(v.size(), 9u * 6u);
    EXPECT_EQ(lists[0].cmds[0].textureId, Sprite::Disc()->TextureId());
    EXPECT_NEAR(Area(v), 200 * 100, 0.5f);
    // Radius larger than half the height: corners shrink so they still meet.
    img->SetCornerRadius(80);
    // Half the height is 50. Without shrinking, rows of 80, -60 and 80 would count as 220 x 200 =
    // 44000, since Area ignores the sign.
    EXPECT_NEAR(Area(Vertices(Build())), 200 * 100, 0.5f);
}

TEST_F(GraphicsTest, GroupAlphaMultipliesAndZeroDrawsNothing) {
    auto* group = canvas->GetGameObject()->AddComponent<CanvasGroup>();
    Image* img = MakeImage(T(canvas), "Img", {270, 480}, {100, 50});
    img->SetColor({1, 1, 1, 0.5f});
    group->SetAlpha(0.5f);
    auto v = Vertices(Build());
    ASSERT_FALSE(v.empty());
    // Image alpha 0.5 times group alpha 0.5.
    EXPECT_FLOAT_EQ(v[0].color.a, 0.25f);
    group->SetAlpha(0);
    EXPECT_TRUE(Build().empty());
    auto* inner = img->GetGameObject()->AddComponent<CanvasGroup>();
    inner->SetIgnoreParentGroups(true);
    // The outer group is still at 0, so the image's own 0.5 can only come back if the inner group
    // cuts it off from its parents.
    EXPECT_FLOAT_EQ(Vertices(Build())[0].color.a, 0.5f);
}

TEST_F(GraphicsTest, CanvasesSubmitOneListEachInSortOrder) {
    Canvas* top = MakeCanvas("Top", 20);
    MakeImage(T(top), "A", {100, 100}, {10, 10});
    MakeImage(T(canvas), "B", {100, 100}, {10, 10});
    // Its order lies between 0 and 20, so a list submitted for it would turn up between the other
    // two.
    Canvas* empty = MakeCanvas("Empty", 5);
    (void)empty;
    auto lists = Build();
    ASSERT_EQ(lists.size(), 2u); // an empty canvas submits nothing
    EXPECT_EQ(lists[0].sortOrder, 0);
    EXPECT_EQ(lists[1].sortOrder, 20);
    harness->Frame(); // the frame's Render submits them for the renderer
}

TEST_F(GraphicsTest, TextWrapsAlignsAndFits) {
    Text* t = MakeRect(T(canvas), "Label", {270, 480}, {200, 200})->GetGameObject()->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("Hello wonderful world");
    EXPECT_GE(t->LineCount(), 2);
    EXPECT_GT(t->PreferredWidth(), 200);
    t->SetWrap(false);
    EXPECT_EQ(t->LineCount(), 1);
    t->SetText("Hi");
    t->SetAlignment(Text::Anchor::MiddleCenter);
    auto v = Vertices(Build());
    ASSERT_EQ(v.size(), 12u); // two glyph quads
    Bounds2 b = BoundsOf(v);
    // The bounds are those of the glyph shapes, not of the line box, so the centre is only near
    // the rect's, with more slack vertically.
    EXPECT_NEAR((b.x0 + b.x1) * 0.5f, 270, 4);
    EXPECT_NEAR((b.y0 + b.y1) * 0.5f, 480, 8);
    t->SetAlignment(Text::Anchor::UpperLeft);
    b = BoundsOf(Vertices(Build()));
    // The rect spans x 170 to 370 and y 380 to 580, so the text has to start at the left edge and
    // end just below the top one.
    EXPECT_NEAR(b.x0, 170, 4);
    EXPECT_LT(b.y1, 581);
    EXPECT_GT(b.y1, 560);

    t->SetText("A label far too long for its little box, which must shrink to fit");
    t->GetRectTransform()->SetSizeDelta({200, 80});
    t->SetWrap(true);
    t->SetBestFit(true);
    t->SetBestFitRange(10, 30);
    EXPECT_LT(t->RenderedFontSize(), 30);
    EXPECT_GE(t->RenderedFontSize(), 10);
    EXPECT_LE(t->PreferredHeight(), 2000);
}

TEST_F(GraphicsTest, SpriteLoadsFromAPngResourceOnce) {
    auto root = harness->DataDir() / "assets";
    std::filesystem::create_directories(root / "Resources" / "UiTest");
    unsigned char px[2 * 3 * 4];
    // Green is 40 times the pixel index, so every pixel differs and the largest, 200, still fits a
    // byte.
    for (int i = 0; i < 6; ++i) {
        px[i * 4 + 0] = 255;
        px[i * 4 + 1] = static_cast<unsigned char>(i * 40);
        px[i * 4 + 2] = 0;
        px[i * 4 + 3] = 255;
    }
    ASSERT_TRUE(stbi_write_png((root / "Resources" / "UiTest" / "Dot.png").string().c_str(), 2, 3, 4, px, 2 * 4));
    Resources::SetAssetRoot(root);
    const Sprite* s = Sprite::Load("UiTest/Dot");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Width(), 2);
    EXPECT_EQ(s->Height(), 3);
    EXPECT_EQ(Sprite::Load("UiTest/Dot"), s);
    const UiTextures::Texture* tex = UiTextures::Find(s->TextureId());
    ASSERT_NE(tex, nullptr);
    // 5 * 40 = 200. Were the rows flipped, pixel 1 would sit here with 40.
    EXPECT_EQ(tex->pixels[size_t(5) * 4 + 1], 200); // last pixel, bottom row
    Image* img = MakeImage(T(canvas), "Img", {270, 480}, {10, 10});
    EXPECT_TRUE(img->SetSprite("UiTest/Dot"));
    img->SetNativeSize();
    EXPECT_EQ(img->GetRectTransform()->SizeDelta(), Vector2(2, 3));
    EXPECT_EQ(Build()[0].cmds[0].textureId, s->TextureId());

    EXPECT_FALSE(img->SetSprite("UiTest/Missing"));
    EXPECT_FALSE(img->SetSprite("UiTest/Missing"));
    int errors = 0;
    for (auto& m : harness->Log().Messages())
        if (m.message == "Sprite not found: UiTest/Missing") ++errors;
    // Both failed calls return false, but the missing name is logged only once.
    EXPECT_EQ(errors, 1);
    // The asset root is static and outlives the fixture, so it is cleared for the tests that
    // follow.
    Resources::SetAssetRoot({});
}

} // namespace
