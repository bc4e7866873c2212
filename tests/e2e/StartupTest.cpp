// The startup screen as a player's device runs it: a fresh data folder goes through the service
// wait and the advertising layer's start-up to the gameplay screen, counting the app start; the
// next start on the same folder counts the second (and first waits for its splash ad).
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
    // clock); without a remote configuration source the ads facade then waits its remote
    // configuration time-out, and from the second start on the splash ad's load time-out too.
    // Twenty-five seconds cover both, the fade and the gameplay screen's first frames.
    ProgramRun Start() { return RunRagdoll("--headless --seconds 25 --offline" + Data()); }
    std::filesystem::path dir;
};

TEST_F(StartupE2E, FreshInstallReachesTheGameplayScreenAndCountsEachStart) {
    ProgramRun first = Start();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(Has(first.output, "Finish Load Firebase")) << first.output;
    // Polled every 0.1 s until the facade calls back, which comes before the gameplay screen.
    const auto policy = first.output.find("Load Policy False");
    const auto finished = first.output.find("Finish Show Splash Open");
    ASSERT_NE(policy, std::string::npos) << first.output;
    ASSERT_NE(finished, std::string::npos) << first.output;
    EXPECT_LT(policy, finished);
    EXPECT_GT(Count(first.output, "Load Policy False"), 10u) << "the facade waited for remote configuration";
    EXPECT_EQ(first.output.find("Load Policy False", finished), std::string::npos) << "no poll after the callback";
    EXPECT_TRUE(Has(first.output, "Track 1(Main) time")) << first.output;
    ProgramRun events = RunRagdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_1")) << events.output;
    EXPECT_FALSE(Has(events.output, "Camp_session_2"));
    ProgramRun prefs = RunRagdoll("--prefs" + Data());
    EXPECT_TRUE(Has(prefs.output, "OPEN_COUNT=1\n")) << prefs.output;
    EXPECT_TRUE(Has(prefs.output, "SESSION_COUNT=1\n")) << prefs.output;

    ProgramRun second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(Has(second.output, "Current Session Is 2")) << second.output;
    EXPECT_TRUE(Has(second.output, "FINISH OPENAD LOAD TIMEOUT, RESULT IS False")) << "offline: no splash ad";
    events = RunRagdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_2")) << events.output;
    prefs = RunRagdoll("--prefs" + Data());
    EXPECT_TRUE(Has(prefs.output, "OPEN_COUNT=2\n"));
    EXPECT_TRUE(Has(prefs.output, "SESSION_COUNT=2\n"));
}

} // namespace
