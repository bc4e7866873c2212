#include "platform/core/Resources.h"
#include "platform/core/TemplateLoader.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The HUD fixture scene: a 1080x1920 canvas on a 540x960 screen (half a pixel per unit).
class UiTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Resources::SetAssetRoot(RAGDOLL_TEST_ASSETS);
        ASSERT_TRUE(h.LoadScene("UiHud"));
        h.Frame(); // the first frame of the scene lays it out
    }
    void TearDown() override {
        Resources::SetAssetRoot({});
        Screen::Reset();
    }
    template <class T>
    T* Find(const char* name) {
        GameObject* go = FindGameObject(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    Harness h;
};

TEST_F(UiTemplateTest, LoadsRectTransformsAndWidgetsFromJson) {
    auto* hint = Find<Button>("HintButton");
    ASSERT_NE(hint, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(hint->GetTransform());
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->SizeDelta(), Vector2(400, 120));
    Rect r = rt->ScreenRect();
    EXPECT_NEAR(r.x, 170, 1e-3f);
    EXPECT_NEAR(r.y, 70, 1e-3f);
    EXPECT_EQ(hint->TargetGraphic(), hint->GetComponent<Image>());
    EXPECT_EQ(EventSystem::Current()->PixelDragThreshold(), 12);
    EXPECT_FLOAT_EQ(Find<Image>("Fill")->FillAmount(), 0.3f);
    EXPECT_TRUE(Find<Toggle>("SoundToggle")->IsOn());
    EXPECT_EQ(Find<Text>("LevelText")->GetText(), "Level 1");
}

TEST_F(UiTemplateTest, TapsReachTheButtonsAndSkipDecorations) {
    int hints = 0, settings = 0;
    Find<Button>("HintButton")->OnClick().Add([&] { ++hints; });
    Find<Button>("SettingButton")->OnClick().Add([&] { ++settings; });
    h.Tap({270, 100}); // the hint button's label and badge do not catch the pointer
    h.Tap({490, 910});
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(settings, 1);
    // The top bar is drawn but is no raycast target: the game sees touches there.
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, 870}));
    // Hiding the HUD group as the win screen does.
    auto* group = Find<CanvasGroup>("Hud");
    group->SetInteractable(false);
    group->SetBlocksRaycasts(false);
    h.Tap({270, 100});
    EXPECT_EQ(hints, 1);
    EXPECT_FALSE(EventSystem::IsPointerOverUI({270, 100}));
}

TEST_F(UiTemplateTest, InstantiatedCopyKeepsItsLayoutAndWiring) {
    GameObject* canvas = FindGameObject("HudCanvas");
    GameObject* copy = Instantiate(canvas);
    h.Frame();
    auto* rt = dynamic_cast<RectTransform*>(copy->GetTransform()->Find("Hud/HintButton"));
    ASSERT_NE(rt, nullptr);
    EXPECT_NEAR(rt->ScreenRect().x, 170, 1e-3f);
    auto* toggle = copy->GetTransform()->Find("Hud/SoundToggle")->GetGameObject()->GetComponent<Toggle>();
    ASSERT_NE(toggle->GetGraphic(), nullptr);
    EXPECT_EQ(toggle->GetGraphic()->GetGameObject()->GetTransform()->Parent(), toggle->GetTransform());
    Json saved = TemplateLoader::Save(canvas);
    EXPECT_EQ(saved["transform"]["type"], "RectTransform");
}

} // namespace
