/*
 * Checks the tables that turn tracking kinds and scene names into event names, then times single
 * screen intervals with SceneTrackingEvent and its stopwatch. An interval opens with OnResumeScene
 * and closes with OnEndScene, which logs the time and sends an event only if asked to and if a
 * second or more has passed.
 */
#include "Tessarine/Firebase/FirebaseManager.h"
#include "game/tracking/SceneTrackingEvent.h"
#include "game/tracking/TrackingData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkDoubles.h"
#include "platform/testing/Harness.h"

#include "support/ServicesReady.h"

#include <gtest/gtest.h>

using namespace platform;
using platform::sdk::Parameter;
using platform::sdk::Sdk;

namespace {

TEST(TrackingData, NamesOfTheKindsAndTheScreens) {
    EXPECT_EQ(TrackingData::Value(TrackingConst::paid_ad_banner), "paid_ad_banner");
    EXPECT_EQ(TrackingData::Value(TrackingConst::end_screen_Gameplay), "end_screen_3");
    EXPECT_EQ(TrackingData::Value(TrackingConst::in_background), "in_background");
    EXPECT_EQ(TrackingData::GetSceneTrackingName("GamePlay"), "3");
    // A scene with no mapping gives back its own name, but its end event name is empty and the
    // lookup warns.
    EXPECT_EQ(TrackingData::GetSceneTrackingName("PopupSetting"), "PopupSetting");
    EXPECT_EQ(TrackingData::GetSceneEndEventName("Main"), "end_screen_1");
    LogCapture log;
    EXPECT_EQ(TrackingData::GetSceneEndEventName("PopupSetting"), "");
    EXPECT_TRUE(log.Contains("No matching end screen event for scene PopupSetting", LogType::Warning));
}

class SceneTrackingEventTest : public ::testing::Test, protected testsupport::ServicesReady {
protected:
    void SetUp() override { ASSERT_TRUE(MakeServicesReady(h)); }
    Harness h;
};

TEST_F(SceneTrackingEventTest, AnIntervalOfASecondOrMoreIsSentWithThePreviousScreen) {
    SceneTrackingEvent main("end_screen_1", "Main");
    main.OnResumeScene();
    h.RunFor(3.0);
    main.OnEndScene("null", true);
    auto events = analytics->Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Name, "end_screen_1");
    EXPECT_EQ(events[0].Parameters, (std::vector<Parameter>{Parameter("previous_screen", "null"),
                                                            Parameter("engagement_time", 3000)}));
    EXPECT_TRUE(h.Log().Contains("Track 1(Main) time 3000", LogType::Log));
    // The same object times later visits, so ending one must leave the time at zero and the
    // stopwatch stopped.
    EXPECT_EQ(main.TimeData.GetTime(), 0);
    EXPECT_FALSE(main.TimeData.GetStopwatch().IsRunning());
}

TEST_F(SceneTrackingEventTest, ShortIntervalsAreLoggedButNotSent) {
    SceneTrackingEvent game("end_screen_3", "GamePlay");
    game.OnResumeScene();
    h.RunFor(0.5);
    game.OnEndScene("Main", true);
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(h.Log().Contains("Track 3(GamePlay) time 500", LogType::Log));
    game.OnResumeScene();
    // Two seconds is long enough to send, so only the false argument holds the event back.
    h.RunFor(2.0);
    game.OnEndScene("Main", false);
    EXPECT_TRUE(analytics->Events().empty()) << "asked not to send";
}

TEST_F(SceneTrackingEventTest, TheStopwatchCountsRealTimeNotGameTime) {
    EventTimeData time;
    time.Start();
    // Game time runs at a quarter here, so a stopwatch tied to it would read 250 after the first
    // second.
    Time::SetTimeScale(0.25f);
    h.RunFor(1.0);
    time.Stop();
    h.RunFor(1.0);
    EXPECT_EQ(time.GetTime(), 1000);
    // Restart drops the 1000 ms already counted, so the next reading is 250 and not 1250.
    time.Restart();
    h.RunFor(0.25);
    EXPECT_EQ(time.GetTime(), 250);
}

} // namespace
