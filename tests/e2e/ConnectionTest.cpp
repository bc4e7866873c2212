// A player's first runs with the shipped settings: the configuration document shipped with the
// game is fetched, a device without a network is blocked from play, and errors of the run land
// in the day's log file. Reachability is forced in every run, whatever this machine has.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace testsupport;

std::string DataDirArg(const TempDir& dir) {
    return " --data-dir " + dir.Path().string();
}

TEST(ConnectionE2E, OfflinePlayIsBlockedWhileOnlinePlayWins) {
    TempDir offline("ragdoll-offline");
    // Capped: a blocked level would otherwise wait for the bot's two minutes.
    ProgramRun blocked =
        RunRagdoll("--headless --offline --autoplay --levels 1-1 --seconds 20" + DataDirArg(offline));
    EXPECT_EQ(blocked.exitCode, 1) << blocked.output;
    EXPECT_TRUE(Has(blocked.output, "level 1 template 1: NOT WON")) << blocked.output;
    EXPECT_FALSE(Has(blocked.output, "Trigger win game"));

    TempDir online("ragdoll-online");
    ProgramRun played = RunRagdoll("--headless --online --autoplay --levels 1-1" + DataDirArg(online));
    EXPECT_EQ(played.exitCode, 0) << played.output;
    EXPECT_TRUE(Has(played.output, "level 1 template 1: won")) << played.output;
}

TEST(ConnectionE2E, AFreshDataFolderFetchesTheShippedConfigurationWithoutAnError) {
    TempDir dir("ragdoll-fresh");
    ProgramRun run = RunRagdoll("--headless --online --seconds 2" + DataDirArg(dir));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Has(run.output, "Fetch async done")) << run.output;
    ProgramRun events = RunRagdoll("--events" + DataDirArg(dir));
    EXPECT_TRUE(Has(events.output, "Camp_session_1")) << events.output;
    EXPECT_FALSE(Has(events.output, "FirebaseRCH_Fetch_ErrorCode")) << events.output;

    // Offline, the same document cannot be fetched, as the real service could not be reached.
    TempDir cut("ragdoll-fresh-offline");
    ProgramRun offline = RunRagdoll("--headless --offline --seconds 2" + DataDirArg(cut));
    EXPECT_TRUE(Has(offline.output, "Firebase Error: code 1, the device has no network")) << offline.output;
}

TEST(ConnectionE2E, ErrorsOfARunLandInTheDaysLogFile) {
    TempDir dir("ragdoll-errorlog");
    ProgramRun run = RunRagdoll("--headless --online --frames 3 --scene NoSuchScene" + DataDirArg(dir));
    EXPECT_NE(run.exitCode, 0);
    std::string text;
    for (auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().rfind("log_", 0) == 0) {
            std::ifstream in(entry.path());
            std::stringstream ss;
            ss << in.rdbuf();
            text += ss.str();
        }
    EXPECT_TRUE(
        Has(text,
            ": Scene 'NoSuchScene' couldn't be loaded because it does not exist (Scenes/NoSuchScene.json).\n"
            "Log type: Error.\n"))
        << text;
    EXPECT_TRUE(Has(run.output, "Message logged to " + dir.Path().string() + "/log_")) << run.output;
}

TEST(ConnectionE2E, OfflineAndOnlineTogetherAreABadCommandLine) {
    ProgramRun r = RunRagdoll("--headless --offline --online --frames 1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.output), 1u) << r.output;
}

} // namespace
