/*
 * Checks how long the startup screen waits for the Firebase reports before the game goes on, and
 * that it stops listening once it is gone. The fixture puts in doubles for analytics and the
 * Firebase app and registers two small scenes, the startup screen with its loading bar and the
 * screen that follows. A test first decides which answers already exist, then loads Main, steps
 * frames and reads the progress from the log, the bar and the OPEN_COUNT preference.
 */
#include "game/screens/MainController.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/Firebase/FirebaseRemoteConfigHelper.h"
#include "Tessarine/ScenesManager/ScreenFixture.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"
#include "platform/ui/ProgressBar.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::FirebaseManagerNS::FirebaseRemoteConfigHelper;
using Tessarine::ScenesManager::Manager;
using testsupport::ScreenAssets;

namespace {

class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        // The doubles go in before a scene loads or a manager is made, so the code under test
        // meets them from its first frame.
        sdk::Sdk::Use(analytics);
        sdk::Sdk::Use(app);
        // The controller gets its bar by reference: #bar:ProgressBar points to the ProgressBar on
        // the object whose id is bar, so the two must change together.
        assets.Scene("Main", R"({"name": "Main", "components": [{"type": "MainController", "_mmLoadingBar": "#bar:ProgressBar"}],
          "children": [{"name": "Canvas", "layer": "UI", "transform": {"type": "RectTransform"}, "components": [{"type": "Canvas"}],
            "children": [{"name": "Bar", "id": "bar", "layer": "UI", "transform": {"type": "RectTransform"},
                          "components": [{"type": "ProgressBar"}]}]}]})");
        assets.Scene("GamePlay", ScreenAssets::Screen("GamePlay"));
    }
    // The manager has to exist before the answer is given, and the frame after it lets the answer
    // be handled. A failed ASSERT leaves only this helper, not the test that called it.
    void Firebase(bool available) {
        GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
        ASSERT_TRUE(app->Answer(available ? sdk::DependencyStatus::Available : sdk::DependencyStatus::UnavailableOther));
        h.Frame();
    }
    static ProgressBar* Bar() { return FindObjectOfType<ProgressBar>(); }
    bool Finished() { return h.Log().Contains("Finish Load Firebase", LogType::Log); }
    // Real seconds from the startup screen's first frame to the end of the service wait.
    double WaitTime() {
        EXPECT_TRUE(SceneManager::LoadScene("Main"));
        h.Frame(); // loads the screen
        const double start = Time::RealtimeSinceStartupAsDouble();
        // If the wait never ends, this gives up after 10 s and the time returned is about 10, far
        // over the caller's limit.
        h.RunUntil([this] { return Finished(); }, 10);
        return Time::RealtimeSinceStartupAsDouble() - start;
    }

    Harness h;
    ScreenAssets assets;
    std::shared_ptr<testsupport::RecordingAnalytics> analytics = std::make_shared<testsupport::RecordingAnalytics>();
    std::shared_ptr<testsupport::ScriptedFirebaseApp> app = std::make_shared<testsupport::ScriptedFirebaseApp>();
};

TEST_F(Startup, ServicesThatHaveAnsweredMeanNoWait) {
    Firebase(false); // a negative answer is still an answer
    FirebaseRemoteConfigHelper::initSuccess = true;
    // A frame of 1/60 s is about 0.0167 s, so the limit leaves room for one frame but not for two.
    EXPECT_LT(WaitTime(), 0.02);
    EXPECT_FLOAT_EQ(Bar()->Value(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("OPEN_COUNT"), 1);
    h.RunFor(0.5);
    EXPECT_EQ(Manager::MainSceneName(), "GamePlay");
    EXPECT_NE(testsupport::ScreenJournal().end(),
              std::find(testsupport::ScreenJournal().begin(), testsupport::ScreenJournal().end(), "GamePlay.OnShown"));
}

TEST_F(Startup, SilentServicesCostThirtyOneWaits) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    h.Frame();
    h.RunFor(1.5);
    EXPECT_FLOAT_EQ(Bar()->Value(), 0.3f) << "waiting";
    EXPECT_FALSE(Finished());
    h.RunUntil([this] { return Finished(); }, 10);
    // 31 waits of 0.1 s make 3.1 s, and the frame that loaded the screen adds 1/60 s: about 3.117
    // s on the clock. The tolerance is a little over two frames, since a wait can only end on a
    // frame.
    EXPECT_NEAR(Time::RealtimeSinceStartupAsDouble(), 1.0 / 60 + 3.1, 0.04);
    // Then the ads facade's own wait (its remote configuration time-out included).
    EXPECT_TRUE(h.RunUntil([] { return PlayerPrefs::GetInt("OPEN_COUNT") == 1; }, 20));
}

TEST_F(Startup, ReportsArrivingDuringTheWaitEndItAtTheNextStep) {
    Firebase(true);
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    h.Frame();
    h.RunFor(0.45);
    EXPECT_FALSE(Finished());
    FirebaseRemoteConfigHelper::initSuccess = false;
    // A failed fetch is an answer too. The flag is set before the event goes out, so a listener
    // that reads it finds the result.
    FirebaseRemoteConfigHelper::onFetchComplete.Invoke(nullptr, false);
    // At 0.45 s the next 0.1 s step is due at about 0.5 s, so this is long enough to reach it and
    // far short of the full 3.1 s.
    h.RunFor(0.1);
    EXPECT_TRUE(Finished());
    // The session report goes out, with analytics ready, once the ads facade has called back.
    ASSERT_TRUE(h.RunUntil([] { return PlayerPrefs::GetInt("OPEN_COUNT") == 1; }, 20));
    h.RunFor(0.1);
    EXPECT_EQ(analytics->Events().back().Name, "Camp_session_1");
}

TEST_F(Startup, ALeavingScreenHearsNoLateReports) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    h.Frame();
    // Without a fade the old screen is gone after a single frame, which the null check below
    // relies on.
    Manager::SetSceneFadeDuration(0);
    Manager::Load("GamePlay");
    h.Frame();
    ASSERT_EQ(FindObjectOfType<MainController>(), nullptr);
    // A handler left on either event would be called for a controller that no longer exists.
    EXPECT_EQ(FirebaseRemoteConfigHelper::onFetchComplete.Count(), 0);
    EXPECT_EQ(FirebaseManager::handleOnReady.Count(), 0);
}

} // namespace
