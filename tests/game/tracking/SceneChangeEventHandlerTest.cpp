/*
 * Drives screen changes, a pop-up, focus changes and a loading screen through the harness, and
 * checks which end-of-screen events reach the recorded analytics. The tests start with the handler
 * in place and Main loaded, so Main's interval is already running. A visit ends once the fade-out
 * to the next screen is over, which adds 0.15 s to the time run before it. An interval under a
 * second leaves a log line but no event.
 */
#include "game/tracking/SceneChangeEventHandler.h"

#include "game/tracking/TrackingData.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/ScenesManager/ScreenFixture.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include "support/ServicesReady.h"

#include <gtest/gtest.h>

using namespace platform;
using Tessarine::ScenesManager::Manager;
using testsupport::ScreenAssets;

namespace {

class ScreenTracking : public ::testing::Test, protected testsupport::ServicesReady {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeServicesReady(h));
        for (const char* name : {"Main", "GamePlay", "Shop", "Popup"}) assets.Scene(name, ScreenAssets::Screen(name));
        // The handler exists before Main loads, so the first screen is timed from its arrival.
        SceneChangeEventHandler::Instance();
        ASSERT_TRUE(h.LoadScene("Main"));
    }
    // Loads a base screen; the fade-out and fade-in take 0.3 s of it.
    void Visit(const std::string& name, double seconds) {
        // The frames run after this call carry the fades, so a visit of 0.2 s is enough to finish
        // the fade-out and end the old screen's interval.
        Manager::Load(name);
        h.RunFor(seconds);
    }
    std::vector<testsupport::LoggedEvent> Ends() const {
        std::vector<testsupport::LoggedEvent> out;
        for (auto& e : analytics->Events())
            if (e.Name.rfind("end_screen_", 0) == 0 || e.Name == "in_background") out.push_back(e);
        return out;
    }
    static std::string Str(const sdk::Parameter& p) { return std::get<std::string>(p.Value); }
    static double Ms(const sdk::Parameter& p) { return static_cast<double>(std::get<std::int64_t>(p.Value)); }

    Harness h;
    ScreenAssets assets;
};

TEST_F(ScreenTracking, ShortVisitsAreLoggedNotSentAndStillCountAsThePreviousScreen) {
    h.RunFor(0.5);
    Visit("GamePlay", 0.6); // Main lasted 0.5 s plus the fade-out
    EXPECT_TRUE(Ends().empty());
    EXPECT_TRUE(h.Log().ContainsSubstring("Track 1(Main) time 6"));
    Visit("Main", 1.5); // GamePlay: 0.6 s
    EXPECT_TRUE(Ends().empty());
    // GamePlay sent no event of its own, yet it must appear as previous_screen. Main's time is
    // 1.35 s left of its visit after GamePlay faded out, plus its own 0.15 s fade-out.
    Visit("GamePlay", 0.2); // Main: 1.5 s, after GamePlay
    auto ends = Ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].Name, "end_screen_1");
    ASSERT_EQ(ends[0].Parameters.size(), 2u);
    EXPECT_EQ(ends[0].Parameters[0].Name, "previous_screen");
    EXPECT_EQ(Str(ends[0].Parameters[0]), "GamePlay");
    EXPECT_EQ(ends[0].Parameters[1].Name, "engagement_time");
    EXPECT_NEAR(Ms(ends[0].Parameters[1]), 1500, 20);
}

TEST_F(ScreenTracking, FirstScreenEndsWithNoPreviousAndPopUpsDoNotInterrupt) {
    h.RunFor(0.6);
    Manager::Add("Popup");
    h.RunFor(0.3);
    Manager::Close(Manager::TopController());
    h.RunFor(0.6);
    Visit("GamePlay", 0.2);
    auto ends = Ends();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(Str(ends[0].Parameters[0]), "null");
    // 0.6 + 0.3 + 0.6 s, pop-up included, plus the 0.15 s fade-out.
    EXPECT_NEAR(Ms(ends[0].Parameters[1]), 1650, 20) << "one interval across the pop-up";
}

TEST_F(ScreenTracking, FocusLossEndsTheVisitAndRegainingStartsANewInterval) {
    h.RunFor(3);
    h.Focus(false);
    h.Frame();
    auto ends = Ends();
    // Losing focus sends two events in this order: the end of the current screen, then
    // in_background without parameters.
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].Name, "end_screen_1");
    EXPECT_NEAR(Ms(ends[0].Parameters[1]), 3000, 20);
    EXPECT_EQ(ends[1].Name, "in_background");
    EXPECT_TRUE(ends[1].Parameters.empty());
    h.RunFor(5); // in the background: not counted
    h.Focus(true);
    h.Frame();
    h.RunFor(1.2);
    Visit("GamePlay", 0.2);
    ends = Ends();
    ASSERT_EQ(ends.size(), 3u);
    // 1.2 s since focus came back plus the 0.15 s fade-out; with the 5 s away it would be 6350.
    EXPECT_NEAR(Ms(ends[2].Parameters[1]), 1350, 20);
}

TEST_F(ScreenTracking, UnmappedScreensWarnEachTimeAndAreNotTimed) {
    Visit("Shop", 0.5);
    Visit("Main", 0.5);
    Visit("Shop", 0.5);
    int warnings = 0;
    for (auto& m : h.Log().Messages()) warnings += m.message == "No matching end screen event for scene Shop";
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(SceneChangeEventHandler::Instance()->CurrentSceneTracking(), nullptr);
}

TEST_F(ScreenTracking, AScreenArrivingUnderTheLoadingScreenWaitsForItToGo) {
    // A mapped number lets the loading screen's end show up as end_screen_9. The map is shared by
    // the whole process, hence the erase at the end.
    TrackingData::SceneTrackingNames()["LoadingScreen"] = "9";
    auto* handler = SceneChangeEventHandler::Instance();
    handler->OnLoadingShown("LoadingScreen");
    Visit("GamePlay", 1.2);
    EXPECT_EQ(handler->CurrentSceneTracking()->SceneData.SceneName, "LoadingScreen");
    handler->OnLoadingHidden("LoadingScreen");
    EXPECT_EQ(handler->CurrentSceneTracking()->SceneData.SceneName, "GamePlay");
    ASSERT_FALSE(Ends().empty());
    EXPECT_EQ(Ends().back().Name, "end_screen_9");
    TrackingData::SceneTrackingNames().erase("LoadingScreen");
}

TEST_F(ScreenTracking, ASecondHandlerRemovesItself) {
    auto* first = SceneChangeEventHandler::Instance();
    // No frame runs before the check: the duplicate must be marked by the time AddComponent
    // returns.
    auto* second = GameObject::Create("Another")->AddComponent<SceneChangeEventHandler>();
    EXPECT_TRUE(second->IsDestroyMarked());
    EXPECT_EQ(SceneChangeEventHandler::Instance(), first);
}

} // namespace
