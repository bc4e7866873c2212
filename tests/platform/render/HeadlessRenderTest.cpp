// A headless run with no graphics context does no GL work at all, yet keeps the UI queue
// drained and the camera maths working at the default screen size.
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(HeadlessRender, WithoutAContextFramesDrawNothingAndUiListsAreDropped) {
    Display::Close();
    Harness h;
    auto* cam = GameObject::Create("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    GameObject::Create("box")->AddComponent<MeshRenderer>()->SetPrimitive(PrimitiveType::Box);
    UiRenderQueue::Submit(UiDrawList{0, {}});
    h.Frames(3);
    auto* render = RenderSystem::Current();
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render->FramesDrawn(), 0u);
    EXPECT_FALSE(Display::IsOpen());
    EXPECT_TRUE(UiRenderQueue::Pending().empty());
    EXPECT_EQ(Screen::Width(), Screen::DefaultWidth);
    EXPECT_EQ(Screen::Height(), Screen::DefaultHeight);
    std::string error;
    std::vector<unsigned char> rgba;
    int w = 0, hh = 0;
    EXPECT_FALSE(render->Capture(rgba, w, hh, &error));
    EXPECT_FALSE(error.empty());

    // What the frame would hold is gathered all the same (for tools and tests).
    RenderFrame frame;
    render->BuildFrame(frame);
    EXPECT_EQ(frame.cameras.size(), 1u);
    EXPECT_EQ(frame.meshes.size(), 1u);
}
