// The startup screen as a player's device runs it: a fresh data folder goes through the service
// wait and the advertising layer's start-up to the gameplay screen, counting the app start; the
// next start on the same folder counts the second (and first waits for its splash ad).
#include "platform/sdk/LoopbackServer.h"
#include "support/Program.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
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
    EXPECT_TRUE(Has(prefs.output, "OPEN_COUNT=int:1\n")) << prefs.output;
    EXPECT_TRUE(Has(prefs.output, "SESSION_COUNT=int:1\n")) << prefs.output;

    ProgramRun second = Start();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(Has(second.output, "Current Session Is 2")) << second.output;
    EXPECT_TRUE(Has(second.output, "FINISH OPENAD LOAD TIMEOUT, RESULT IS False")) << "offline: no splash ad";
    events = RunRagdoll("--events" + Data());
    EXPECT_TRUE(Has(events.output, "Camp_session_2")) << events.output;
    prefs = RunRagdoll("--prefs" + Data());
    EXPECT_TRUE(Has(prefs.output, "OPEN_COUNT=int:2\n"));
    EXPECT_TRUE(Has(prefs.output, "SESSION_COUNT=int:2\n"));
}

// The event names of a data folder, in order (times differ between runs).
std::string StoredEventNames(const std::string& data) {
    std::istringstream lines(RunRagdoll("--events" + data).output);
    std::string out, time, kind, name, rest;
    while (lines >> time >> kind >> name) {
        std::getline(lines, rest);
        out += kind + " " + name + "\n";
    }
    return out;
}

TEST_F(StartupE2E, AClosedConsolePipeLosesNoEvent) {
    testsupport::TempDir reference("ragdoll-startup-ref");
    const std::string args = "--headless --seconds 25 --offline --data-dir ";
    ASSERT_EQ(RunRagdoll(args + reference.Path().string()).exitCode, 0);
    // The reader is gone before the game writes its first line.
    RunRagdoll(args + dir.string() + " 2>&1 | true");
    const std::string expected = StoredEventNames(" --data-dir " + reference.Path().string());
    EXPECT_TRUE(Has(expected, "Camp_session_1")) << expected;
    EXPECT_EQ(StoredEventNames(Data()), expected);
}

#ifdef RAGDOLL_HAVE_HTTPLIB
// On the wall clock a slow remote configuration cannot hold the start: the start-up's 3 s wait
// runs out while the server still thinks, as it would on a phone.
TEST_F(StartupE2E, OnTheWallClockASlowServerLetsTheStartupWaitRunOut) {
    testsupport::LoopbackServer server;
    server.Delay(std::chrono::seconds(5));
    const auto settings = dir / "settings.json";
    std::ofstream(settings) << R"({"remote_config_url": ")" << server.Url() << R"("})";
    ProgramRun run = RunRagdoll("--headless --realtime --seconds 7.5 --config " + settings.string() + Data());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto finished = run.output.find("Finish Load Firebase");
    const auto fetched = run.output.find("Fetch async done");
    ASSERT_NE(finished, std::string::npos) << run.output;
    ASSERT_NE(fetched, std::string::npos) << run.output;
    EXPECT_LT(finished, fetched) << run.output;
}
#endif

} // namespace
