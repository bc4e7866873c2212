/*
 * Exercises the static Haptics service with and without a vibration backend. A played preset is
 * counted in either case; when no backend is set, or the backend reports failure, a log line
 * stands in for the vibration. Backend and counts are shared by the whole process, so the fixture
 * resets them around a test. A last test walks the pattern table and checks that its values can be
 * played.
 */
#include "platform/core/Debug.h"
#include "platform/kit/Haptics.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

namespace {

// Test double that notes the presets it is asked to play. The vector is borrowed, so it must stay
// alive for as long as Play can be called; clearing works makes later calls report failure.
struct RecordingBackend : Haptics::Backend {
    std::vector<HapticPreset>* played;
    bool works = true;
    explicit RecordingBackend(std::vector<HapticPreset>* out) : played(out) {}
    const char* Name() const override { return "recording"; }
    bool Play(HapticPreset preset, const Haptics::Pattern& pattern) override {
        played->push_back(preset);
        // The preset is recorded before this result is formed, so failed attempts appear in the
        // list too.
        return works && pattern.count > 0;
    }
};

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ResetCounts(); }
    void TearDown() override {
        // A backend left behind would break the test that requires none to be set.
        Haptics::SetBackend(nullptr);
        Haptics::ResetCounts();
    }
    LogCapture log;
};

TEST_F(HapticsTest, WithoutADeviceEachPresetIsCountedAndLogged) {
    ASSERT_FALSE(Haptics::HasBackend());
    Haptics::Play(HapticPreset::HeavyImpact);
    Haptics::Play(HapticPreset::HeavyImpact);
    Haptics::Play(HapticPreset::Success);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::HeavyImpact), 2);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::Success), 1);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::Selection), 0);
    EXPECT_EQ(Haptics::TotalPlayCount(), 3);
    EXPECT_TRUE(log.Contains("Haptic HeavyImpact (no vibration device)", LogType::Log));
    EXPECT_TRUE(log.Contains("Haptic Success (no vibration device)", LogType::Log));
}

TEST_F(HapticsTest, ABackendPlaysThemAndAFailingOneFallsBackToTheLog) {
    std::vector<HapticPreset> played;
    auto backend = std::make_unique<RecordingBackend>(&played);
    // Ownership moves to Haptics below; this pointer stays usable until TearDown replaces the
    // backend.
    auto* raw = backend.get();
    Haptics::SetBackend(std::move(backend));
    Haptics::Play(HapticPreset::Selection);
    EXPECT_EQ(played, std::vector<HapticPreset>{HapticPreset::Selection});
    // The log line means that nothing vibrated, so a successful play must not write it.
    EXPECT_EQ(log.Count(LogType::Log), 0);
    raw->works = false;
    Haptics::Play(HapticPreset::Failure);
    EXPECT_TRUE(log.Contains("Haptic Failure (no vibration device)", LogType::Log));
    // The failed play counts as well: one Selection and one Failure.
    EXPECT_EQ(Haptics::TotalPlayCount(), 2);
}

TEST_F(HapticsTest, EveryPresetHasAPlayablePattern) {
    // The cast relies on the presets being numbered from 0 without gaps.
    for (int i = 0; i < Haptics::PRESET_COUNT; ++i) {
        auto p = static_cast<HapticPreset>(i);
        const auto& pattern = Haptics::PatternOf(p);
        SCOPED_TRACE(Haptics::Name(p));
        ASSERT_GE(pattern.count, 1);
        // Fatal checks, because the loop below uses count to index pulses.
        ASSERT_LE(pattern.count, 3);
        for (int k = 0; k < pattern.count; ++k) {
            EXPECT_GT(pattern.pulses[k].strength, 0.0f);
            EXPECT_LE(pattern.pulses[k].strength, 1.0f);
            EXPECT_GT(pattern.pulses[k].milliseconds, 0);
        }
    }
    // Impacts grow with their name.
    EXPECT_LT(Haptics::PatternOf(HapticPreset::LightImpact).pulses[0].strength,
              Haptics::PatternOf(HapticPreset::MediumImpact).pulses[0].strength);
    EXPECT_LT(Haptics::PatternOf(HapticPreset::MediumImpact).pulses[0].strength,
              Haptics::PatternOf(HapticPreset::HeavyImpact).pulses[0].strength);
}

} // namespace
