// The startup screen as a player's device runs it: a fresh data folder goes through the service
// wait to the gameplay screen, counting the app start; the next start on the same folder counts
// the second.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace testsupport;

class StartupE2E : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Data() const { return " --data-dir " + dir.string(); }
    // One app start. The local services answer within a few frames (real I/O holds the virtual
    // clock), so two seconds cover the wait, the fade and the gameplay screen's first frames.
    ProgramRun Start() { return RunRagdoll("--headless --seconds 2 --offline" + Data()); }
    std::filesystem::path dir;
};

TEST_F(StartupE2E, FreshInstallReachesTheGameplayScreenAndCountsEachStart) {
    ProgramRun first = Start();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(Has(first.output, "Finish Load Firebase")) << first.output;
    // The gameplay screen was asked for: it took over (the startup screen's visit was logged when
    // it registered), or, where there is none yet, its absence was reported.
    EXPECT_TRUE(Has(first.output, "Track 1(Main) time") || Has(first.output, "Scene 'GamePlay' couldn't be loaded"))
        << first.output;
    ProgramRun events = RunRagdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_1")) << events.output;
    EXPECT_FALSE(Has(events.output, "Camp_session_2"));
    ProgramRun prefs = RunRagdoll("--prefs" + Data());
    EXPECT_TRUE(Has(prefs.output, "OPEN_COUNT=1\n")) << prefs.output;

    ProgramRun second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    events = RunRagdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_2")) << events.output;
    EXPECT_TRUE(Has(RunRagdoll("--prefs" + Data()).output, "OPEN_COUNT=2\n"));
}

} // namespace
