// Slow-motion bursts: the time scale and fixed step drop together for a while of real time,
// and a second burst restarts the duration without letting normal speed back in between.
#include "game/support/ItemControllerWorld.h"

#include "game/level/SlowMotionEfx.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using gameplaytest::SetField;

namespace {

// Runs bursts on a fresh SlowMotionEfx with a scale of 0.2 and a duration of 0.5 s, then reads the
// global Time after the harness has stepped a known stretch of real time. The checks sit just
// before and just after the moment normal speed is due.
class SlowMotion : public ::testing::Test {
protected:
    void SetUp() override {
        slow = GameObject::Create("SlowMotion")->AddComponent<SlowMotionEfx>();
        SetField(slow, "_slowMotionTimescale", 0.2f);
        SetField(slow, "_timeScaleDuration", 0.5f);
        h.Frame(0.02);
    }
    Harness h;
    SlowMotionEfx* slow = nullptr;
};

TEST_F(SlowMotion, ABurstSlowsTimeAndStepTogetherForItsDurationInRealTime) {
    slow->SlowMotionHandle();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
    // The usual step of 0.02 times the scale 0.2 gives 0.004.
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.004f);
    h.RunFor(0.45, 0.05);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
    // Now 0.55 s of real time have passed; counted in slowed time that would be only 0.11 s, and
    // the burst would still run.
    h.RunFor(0.1, 0.05);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(h.Log().Contains("Stop Motion 1", LogType::Log));
}

TEST_F(SlowMotion, TwoBurstsAFewTenthsApartKeepItSlowUntilTheDurationAfterTheSecond) {
    slow->SlowMotionHandle();
    h.RunFor(0.3, 0.05);
    slow->SlowMotionHandle();
    // An end left over from the first burst would have struck at 0.5 s.
    h.RunFor(0.45, 0.05); // 0.75 s after the first
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
    EXPECT_FALSE(h.Log().ContainsSubstring("Stop Motion")) << "normal speed never came back in between";
    h.RunFor(0.1, 0.05);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

TEST_F(SlowMotion, StartWithoutTimerHoldsUntilStopped) {
    slow->StartSlowMotion();
    // Four times the duration.
    h.RunFor(2, 0.05);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.2f);
    slow->StopSlowMotion();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
}

} // namespace
