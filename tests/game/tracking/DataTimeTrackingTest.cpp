#include "game/tracking/DataTimeTracking.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class DataTimeTrackingTest : public ::testing::Test {
protected:
    Harness h;
};

TEST_F(DataTimeTrackingTest, AdvancesInStepsOfAFiftiethOfASecond) {
    auto* clock = DataTimeTracking::Instance();
    h.Frame(); // Start
    EXPECT_FLOAT_EQ(clock->TimerStageSec(), 0);
    h.Frames(30, 0.02); // 0.6 s in frames shorter than a step
    EXPECT_NEAR(clock->TimerStageSec(), 0.6f, 0.051f);
    EXPECT_EQ(DataTimeTracking::Instance(), clock) << "one clock for the app";
}

TEST_F(DataTimeTrackingTest, LongFramesAdvanceOneStepEachAndTheBacklogWaits) {
    auto* clock = DataTimeTracking::Instance();
    h.Frame(0);
    Time::SetMaximumDeltaTime(1.0f);
    h.Frames(4, 0.25); // a second of play in four long frames
    EXPECT_NEAR(clock->TimerStageSec(), 0.2f, 1e-5f);
    // The backlog of 0.8 s is worked off one step per later frame, even with no time passing.
    Time::SetTimeScale(0);
    h.Frames(10, 0.02);
    EXPECT_NEAR(clock->TimerStageSec(), 0.7f, 1e-5f);
}

TEST_F(DataTimeTrackingTest, SlowMotionSlowsTheClock) {
    auto* clock = DataTimeTracking::Instance();
    h.Frame(0);
    Time::SetTimeScale(0.5f);
    h.RunFor(2.0, 0.02);
    EXPECT_NEAR(clock->TimerStageSec(), 1.0f, 0.051f);
}

} // namespace
