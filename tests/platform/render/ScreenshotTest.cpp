// Frames drawn off screen (EGL surfaceless, llvmpipe on CI): objects appear where the camera
// projects them, in their colours, over the backdrop; shadows, outlines and UI draw lists show.
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace platform;

namespace {

struct Rgb {
    int r, g, b;
};

class Screenshot : public ::testing::Test {
protected:
    static constexpr int W = 360, H = 640;

    void SetUp() override {
        std::string error;
        // No display needed; if EGL cannot start on this machine the test must say so, not skip.
        ASSERT_TRUE(Display::OpenOffscreen(W, H, &error)) << error;
        Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS);
        UiRenderQueue::Clear();
    }
    void TearDown() override {
        Resources::SetAssetRoot({});
        Display::Close();
    }

    void Capture() {
        auto* render = RenderSystem::Current();
        ASSERT_NE(render, nullptr);
        std::string error;
        int w = 0, h = 0;
        ASSERT_TRUE(render->Capture(_pixels, w, h, &error)) << error;
        ASSERT_EQ(w, W);
        ASSERT_EQ(h, H);
    }
    // Screen point (origin bottom left) to the pixel there.
    Rgb At(float x, float y) const {
        int px = std::clamp(int(std::floor(x)), 0, W - 1);
        int row = std::clamp(H - 1 - int(std::floor(y)), 0, H - 1);
        const unsigned char* p = &_pixels[(size_t(row) * W + px) * 4];
        return {p[0], p[1], p[2]};
    }
    Rgb AtWorld(Vector3 world) const {
        Vector3 s = Camera::Main()->WorldToScreenPoint(world);
        return At(s.x, s.y);
    }
    Vector3 Position(const char* name) const { return FindGameObject(name)->GetTransform()->Position(); }

    Harness h;
    std::vector<unsigned char> _pixels;
};

void ExpectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

float Luma(Rgb c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

TEST_F(Screenshot, ObjectsShowInTheirColoursWhereTheyProjectAndTheBackdropElsewhere) {
    ASSERT_TRUE(h.LoadScene("Render/Colors"));
    h.Frame();
    Capture();
    ASSERT_NE(Camera::Main(), nullptr);
    EXPECT_EQ(Screen::Width(), W);

    ExpectNear(AtWorld(Position("Red")), {0xE0, 0x30, 0x30}, 2, "unlit red box");
    ExpectNear(AtWorld(Position("Blue")), {0x20, 0x50, 0xD0}, 2, "unlit blue sphere");
    // The top of the frame looks over the floor's far edge into the clear colour.
    for (float x : {2.0f, W * 0.5f, W - 3.0f}) ExpectNear(At(x, H - 3), {0x33, 0x66, 0x99}, 1, "backdrop");

    // The outline is a rim just outside the sphere's silhouette, not over it.
    Camera* cam = Camera::Main();
    Vector3 c = cam->WorldToScreenPoint(Position("Blue"));
    Vector3 edge = cam->WorldToScreenPoint(Position("Blue") + cam->GetTransform()->Right() * 0.5f);
    float radius = edge.x - c.x;
    ExpectNear(At(c.x + radius + 1.2f, c.y), {0xFF, 0xD7, 0x00}, 40, "outline rim");
    ExpectNear(At(c.x + radius - 3, c.y), {0x20, 0x50, 0xD0}, 2, "sphere inside the rim");
    EXPECT_GT(Luma(At(c.x + radius + 8, c.y)), 200) << "floor beyond the rim";

    // The sun shines straight down: the floor under the caster is in its shadow, the same spot
    // mirrored across the scene is not.
    Vector3 caster = Position("Caster");
    float shadowed = Luma(AtWorld({caster.x, 0, caster.z}));
    float lit = Luma(AtWorld({-caster.x, 0, caster.z}));
    EXPECT_LT(shadowed, lit * 0.8f) << "shadowed " << shadowed << " lit " << lit;
    EXPECT_GT(shadowed, lit * 0.3f) << "shadows are soft, not black";
}

TEST_F(Screenshot, GradientBackdropRunsFromTopToBottomColour) {
    auto* go = GameObject::Create("cam");
    go->SetTag("MainCamera");
    auto* cam = go->AddComponent<Camera>();
    cam->SetClearFlags(Camera::ClearFlags::Gradient);
    cam->SetGradient(Color::FromBytes(250, 120, 40), Color::FromBytes(20, 40, 200));
    h.Frame();
    Capture();
    ExpectNear(At(W / 2, H - 1), {250, 120, 40}, 3, "top");
    ExpectNear(At(W / 2, 0), {20, 40, 200}, 3, "bottom");
    Rgb mid = At(W / 2, H / 2);
    EXPECT_NEAR(mid.r, (250 + 20) / 2, 12) << "halfway blends";
}

TEST_F(Screenshot, UiListsDrawOnTopBySortOrderWithTheirTextures) {
    auto* go = GameObject::Create("cam");
    go->SetTag("MainCamera");
    go->AddComponent<Camera>()->SetClearFlags(Camera::ClearFlags::SolidColor);
    auto quad = [](float x, float y, float s, Color c, int texture) {
        UiDrawCmd cmd;
        cmd.textureId = texture;
        UiVertex a{{x, y}, {0, 0}, c}, b{{x + s, y}, {1, 0}, c}, d{{x + s, y + s}, {1, 1}, c}, e{{x, y + s}, {0, 1}, c};
        cmd.vertices = {a, b, d, a, d, e};
        return cmd;
    };
    UiDrawList top{5, {quad(10, 10, 40, Color::magenta(), 0)}};
    UiDrawList below{1, {quad(10, 10, 40, Color::cyan(), 0)}};
    const unsigned char orange[4] = {255, 128, 0, 255};
    int tex = UiTextures::Register(1, 1, orange);
    UiDrawList textured{0, {quad(100, 10, 40, Color::white(), tex)}};
    // Scissored to its left half.
    UiDrawCmd clipped = quad(200, 10, 40, Color::green(), 0);
    clipped.scissor = Rect(200, 10, 20, 40);
    UiDrawList scissor{0, {clipped}};
    UiRenderQueue::Submit(top);
    UiRenderQueue::Submit(below);
    UiRenderQueue::Submit(textured);
    UiRenderQueue::Submit(scissor);
    h.Frame();
    EXPECT_TRUE(UiRenderQueue::Pending().empty()) << "the renderer takes the lists every frame";
    Capture();
    ExpectNear(At(30, 30), {255, 0, 255}, 1, "higher sort order on top");
    ExpectNear(At(120, 30), {255, 128, 0}, 1, "texture colour");
    ExpectNear(At(210, 30), {0, 255, 0}, 1, "inside the scissor");
    Rgb outside = At(230, 30);
    EXPECT_LT(outside.g, 200) << "outside the scissor stays backdrop";
    UiTextures::Release(tex);
}

} // namespace
