// The connection check with the real no-internet pop-up over a test base screen.
#include "game/screens/InternetChecker.h"
#include "game/screens/NoInternetPopupController.h"

#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "Tessarine/ScenesManager/ManagerObject.h"
#include "Tessarine/ScenesManager/ScreenFixture.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform;
using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;
using Tessarine::ScenesManager::Manager;
using testsupport::ScreenAssets;

namespace {

// Reads the whole scene file as text. A file that cannot be opened gives an empty string, not an
// error, so a wrong name shows up later, when the scene is loaded.
std::string ReadGameScene(const std::string& name) {
    std::ifstream in(std::filesystem::path(RAGDOLL_ASSET_DIR) / "Scenes" / (name + ".json"));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The leading comma lets this be appended after an existing component entry, and written twice it
// gives two checkers.
const char* CHECKER = R"(, {"name": "Checker", "components": [{"type": "InternetChecker"}]})";

class ConnectionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::Sdk::Use(remote);
        assets.Scene("NoInternetPopup", ReadGameScene("NoInternetPopup"));
        assets.Scene("Base", ScreenAssets::Screen("Base", 0, "", CHECKER));
        assets.Scene("TwoCheckers",
                     ScreenAssets::Screen("TwoCheckers", 0, "", std::string(CHECKER) + CHECKER));
    }
    // The network is switched on before the load, so the checker in the new screen starts out
    // connected and a later pop-up comes from the test's own change.
    void StartOn(const std::string& name) {
        h.SetReachable(true);
        ASSERT_TRUE(h.LoadScene(name));
        h.RunFor(0.3); // faded in
    }
    static NoInternetPopupController* Popup() { return FindObjectOfType<NoInternetPopupController>(); }
    // The pop-up must exist and be the top screen. Without the first condition a missing pop-up
    // would equal a null top controller and pass.
    bool PopupShownWithin(double seconds) {
        return h.RunUntil([] { return Popup() && Manager::TopController() == Popup(); }, seconds);
    }
    // The flag is set before the event is raised, so a listener that reads the flag and one that
    // uses the argument see the same result.
    void FetchEnded(bool success) {
        FirebaseRemoteConfigHelper::initSuccess = success;
        FirebaseRemoteConfigHelper::onFetchComplete.Invoke(nullptr, success);
    }

    // Members are built in this order and destroyed in reverse, so the harness exists before the
    // assets and outlives them.
    Harness h;
    ScreenAssets assets;
    std::shared_ptr<testsupport::ScriptedRemoteConfig> remote =
        std::make_shared<testsupport::ScriptedRemoteConfig>();
};

TEST_F(ConnectionCheck, LosingTheConnectionBlocksUntilItReturnsAndTheBackKeyCannotClose) {
    StartOn("Base");
    h.SetReachable(false);
    // The tiny surplus keeps rounding from ending the wait just short of the 0.1 second check.
    ASSERT_TRUE(PopupShownWithin(0.1 + 1e-6)) << "opened at the next check";
    EXPECT_TRUE(InternetChecker::ShowingNoInternetPopup);
    h.RunFor(0.5); // shown
    h.KeyDown(KeyCode::Escape);
    // The key stays down for one full frame, so the press can be noticed before it is released.
    h.Frame();
    h.KeyUp(KeyCode::Escape);
    h.RunFor(0.5);
    ASSERT_NE(Popup(), nullptr) << "the back key leaves it open";
    EXPECT_EQ(Manager::TopController(), Popup());

    h.SetReachable(true);
    h.RunFor(0.1 + 1e-6);
    EXPECT_FALSE(InternetChecker::ShowingNoInternetPopup);
    // Closing takes two steps: the pop-up first stops being the top screen, and its object is gone
    // only after the further half second.
    EXPECT_NE(Manager::TopController(), Popup()) << "closing within 0.1 s";
    h.RunFor(0.5);
    EXPECT_EQ(Popup(), nullptr) << "hidden and unloaded";
}

TEST_F(ConnectionCheck, ARequirementFetchedAsFalseOpensNothingAndAFailedFetchKeepsTheCheck) {
    StartOn("Base");
    // The value is already "false" when the failed fetch is reported, so a pop-up that still opens
    // shows that failure leaves the value unused. The successful report below makes the same value
    // count.
    remote->Values["require_internet"] = "false";
    FetchEnded(false);
    h.SetReachable(false);
    EXPECT_TRUE(PopupShownWithin(0.2)) << "a failed fetch decides nothing: the default requires a connection";
    h.SetReachable(true);
    h.RunFor(1);
    ASSERT_EQ(Popup(), nullptr);

    FetchEnded(true);
    EXPECT_FALSE(FindObjectOfType<InternetChecker>()->CheckInternet());
    h.SetReachable(false);
    h.RunFor(1);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(InternetChecker::ShowingNoInternetPopup);
}

TEST_F(ConnectionCheck, CheckersShareOnePopup) {
    StartOn("TwoCheckers");
    h.SetReachable(false);
    h.RunFor(1);
    EXPECT_EQ(FindObjectsOfType<NoInternetPopupController>().size(), 1u);
    // One pop-up could also result from a second open request being refused, so the log is
    // searched for that message as well.
    EXPECT_FALSE(h.Log().ContainsSubstring("already exist")) << "opened once";
    h.SetReachable(true);
    h.RunFor(1);
    EXPECT_EQ(Popup(), nullptr);
}

// A screen load destroys the pop-up without closing it: the flag goes with it, so the new
// screen's checker blocks play again.
TEST_F(ConnectionCheck, AScreenLoadThatDestroysThePopupLetsTheNextScreenOpenItAgain) {
    StartOn("Base");
    h.SetReachable(false);
    ASSERT_TRUE(PopupShownWithin(0.2));
    Manager::Load("Base");
    // Waits for the flag to drop first, or the next expectation could be met by the old pop-up
    // before the load has destroyed it.
    ASSERT_TRUE(h.RunUntil([] { return !InternetChecker::ShowingNoInternetPopup; }, 1));
    EXPECT_TRUE(PopupShownWithin(1)) << "the new screen is blocked too";
    EXPECT_TRUE(InternetChecker::ShowingNoInternetPopup);
}

// The tutorial freezes game time; the pop-up still appears and blocks.
TEST_F(ConnectionCheck, ThePopupShowsWhileGameTimeIsFrozen) {
    StartOn("Base");
    Time::SetTimeScale(0);
    h.SetReachable(false);
    ASSERT_TRUE(PopupShownWithin(0.2));
    h.RunFor(0.5);
    EXPECT_EQ(Manager::Object()->GetState(), Tessarine::ScenesManager::ManagerObject::State::SHIELD_OFF)
        << "its show animation ended on real time";
    auto* panel = FindGameObject("Panel");
    ASSERT_NE(panel, nullptr);
    // A scale near 1 shows that the panel really grew to full size, although game time stood still
    // throughout.
    EXPECT_GT(panel->GetTransform()->LocalScale().x, 0.99f);
}

TEST_F(ConnectionCheck, LevelStartSwitchesTheCheckOffUnlessThePopupShows) {
    StartOn("Base");
    auto* checker = FindObjectOfType<InternetChecker>();
    h.SetReachable(false);
    ASSERT_TRUE(PopupShownWithin(0.2));
    checker->OnLevelStart();
    EXPECT_TRUE(checker->CheckInternet()) << "the pop-up shows";
    h.SetReachable(true);
    // Leaves time for the next check to see the connection and for the pop-up to close, so the
    // same call now has the opposite effect.
    h.RunFor(0.6);
    checker->OnLevelStart();
    EXPECT_FALSE(checker->CheckInternet());
    h.SetReachable(false);
    h.RunFor(0.5);
    EXPECT_EQ(Popup(), nullptr);
}

} // namespace
