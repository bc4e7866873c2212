/*
 * Drives the settings pop-up through its real switches and buttons and checks what reaches the
 * sound service, the haptics and analytics. The fixture makes the services ready, loads an empty
 * base screen and adds the pop-up on top, so each test starts with it open. Haptic counts and
 * recorded events are the evidence, and both are compared as exact totals, so a stray report or
 * buzz on opening would show.
 */
#include "game/screens/PopupSettingController.h"

#include "game/sound/SoundAndVibration.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "Tessarine/ScenesManager/ManagerObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/kit/Haptics.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include "support/ServicesReady.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::ScenesManager::Manager;

namespace {

// The game's own settings pop-up over the empty base screen.
class SettingsPopup : public ::testing::Test, protected testsupport::ServicesReady {
protected:
    // The order matters: services first, then the base screen, then the pop-up on top of it. The
    // runs in between give each screen time to settle before the next step.
    void SetUp() override {
        Haptics::ResetCounts();
        ASSERT_TRUE(MakeServicesReady(h));
        ASSERT_TRUE(h.LoadScene("Template"));
        h.RunFor(0.3);
        Manager::Add("PopupSetting");
        h.RunFor(0.5);
        ASSERT_NE(FindObjectOfType<PopupSettingController>(), nullptr);
    }
    // The counts are static and outlive a test, so they are cleared on both sides of it.
    void TearDown() override { Haptics::ResetCounts(); }
    // Finds a switch by its object's name, so renaming one in the pop-up breaks these tests.
    static Toggle* Switch(const char* name) { return FindGameObject(name)->GetComponent<Toggle>(); }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (auto& e : analytics->Events()) names.push_back(e.Name);
        return names;
    }

    Harness h;
};

TEST_F(SettingsPopup, SwitchesShowTheSavedStateAndReportOnlyChanges) {
    EXPECT_TRUE(Switch("SoundToggle")->IsOn());
    EXPECT_TRUE(Switch("MusicToggle")->IsOn());
    EXPECT_TRUE(Switch("VibrationToggle")->IsOn());
    EXPECT_TRUE(Events().empty()) << "opening reports nothing";
    EXPECT_EQ(Haptics::TotalPlayCount(), 0);

    Switch("SoundToggle")->SetIsOn(false);
    Switch("MusicToggle")->SetIsOn(false);
    Switch("VibrationToggle")->SetIsOn(false);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::HeavyImpact), 0) << "switching vibration off plays nothing";
    h.Frame();
    Switch("SoundToggle")->SetIsOn(true);
    Switch("MusicToggle")->SetIsOn(true);
    Switch("VibrationToggle")->SetIsOn(true);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::HeavyImpact), 1);
    // The whole list is compared, so this also proves that each change was reported once and in
    // the order it was made.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Setting_Sfx_Off", "Setting_Music_Off", "Setting_Haptic_Off",
                                                  "Setting_Sfx_On", "Setting_Music_On", "Setting_Haptic_On"}));
    for (auto& e : analytics->Events()) EXPECT_TRUE(e.Parameters.empty()) << e.Name;

    // The service follows, so a new pop-up shows the new state.
    Switch("MusicToggle")->SetIsOn(false);
    EXPECT_FALSE(SoundAndVibration::Instance()->GetUserSetting().IsMusicOn);
}

TEST_F(SettingsPopup, BackKeyKeepsItOpenAndTheCloseButtonClosesItWithFeedback) {
    // Press and release fall in separate frames, so the pop-up has a frame to react to each.
    h.KeyDown(KeyCode::Escape);
    h.Frame();
    h.KeyUp(KeyCode::Escape);
    h.Frame();
    EXPECT_NE(FindObjectOfType<PopupSettingController>(), nullptr);
    EXPECT_FALSE(FindGameObject("ConsentButton")) << "outside a consent region";

    FindGameObject("CloseButton")->GetComponent<Button>()->Press();
    // Checked before another frame runs: the feedback comes with the press itself, not with the
    // closing that follows.
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::Selection), 1);
    bool clicked = false;
    // Effects take the channels in turn, so the click may be on any of them. The clip is looked
    // for rather than whether it plays.
    for (auto& ch : SoundAndVibration::Instance()->SoundAudioSources())
        clicked = clicked || (ch->Clip() && ch->Clip()->Name() == "Click");
    EXPECT_TRUE(clicked);
    // Leaves time for the pop-up to close; the stack then holds just the base screen.
    h.RunFor(0.5);
    EXPECT_EQ(FindObjectOfType<PopupSettingController>(), nullptr);
    EXPECT_EQ(Manager::StackCount(), 1);
}

TEST_F(SettingsPopup, ConsentIsNotAskedBeforeTheAdsLayerIsUp) {
    auto* popup = FindObjectOfType<PopupSettingController>();
    // Called directly, because outside a consent region there is no button to press.
    popup->OnClickConsentButton();
    h.Frame();
    // A loading state left open would show here as a time scale other than 1.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1) << "no loading state left open";
}

} // namespace
