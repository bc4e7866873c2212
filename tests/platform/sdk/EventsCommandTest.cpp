// The program as a tester runs it: an orderly headless run keeps its events, `--events` prints
// them, a damaged store does not stop the game.
#include "support/Program.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace testsupport;

// Each test gets a data folder of its own, so the program runs within one test share a store while
// separate tests do not. Both option strings begin with a space because the tests append them
// directly to a command line.
class EventsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the name must sit in a writable
        // string, and dir can be set only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ragdoll-events-prog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        data = " --data-dir " + dir.string();
        // The shipped settings name a configuration document; these runs have no remote source.
        std::ofstream(dir / "no_remote.json") << R"({"remote_config_url": ""})";
        noRemote = " --config " + (dir / "no_remote.json").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string data;
    std::string noRemote;
};

TEST_F(EventsCommand, AnOrderlyRunKeepsItsEventsAndEventsPrintsThemNewestLast) {
    EXPECT_EQ(RunRagdoll("--events" + data).output, "") << "no store yet: nothing to print";
    for (int run = 0; run < 2; ++run) {
        ProgramRun game = RunRagdoll("--headless --frames 30" + noRemote + data);
        ASSERT_EQ(game.exitCode, 0) << game.output;
        EXPECT_NE(game.output.find("Fetching data..."), std::string::npos)
            << "the services start with the startup scene";
    }
    ProgramRun all = RunRagdoll("--events" + data);
    EXPECT_EQ(all.exitCode, 0);
    // Each run reports its failed fetch, as no remote source is configured:
    // "<time> analytics FirebaseRCH_Fetch_ErrorCode_1 message=..."
    EXPECT_EQ(Count(all.output, " analytics FirebaseRCH_Fetch_ErrorCode_1 message=\"no remote "
                                "configuration URL is set\"\n"),
              2u)
        << all.output;
    // The substring arithmetic below needs a line break before the last one, so the test stops
    // here if fewer than two lines came back.
    ASSERT_GE(Lines(all.output), 2u);
    ProgramRun tail = RunRagdoll("--events --tail 1" + data);
    EXPECT_EQ(tail.exitCode, 0);
    // The search starts one character before the final newline, which would otherwise be the
    // match. For "a\nb\n" (size 4) it starts at index 2, finds the break at 1 and yields 2, the
    // start of "b\n".
    const size_t lastLine = all.output.rfind('\n', all.output.size() - 2) + 1;
    EXPECT_EQ(tail.output, all.output.substr(lastLine)) << "the newest, last";
}

TEST_F(EventsCommand, BadTailValuesAreOneLineErrors) {
    // Zero, a word, a missing value and a tail without --events are all refused. In the third case
    // the appended text makes --data-dir the next word after --tail, and it must not be taken as
    // the count.
    for (const char* args : {"--events --tail 0", "--events --tail x", "--events --tail", "--tail 3"}) {
        ProgramRun r = RunRagdoll(std::string(args) + data);
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_EQ(Lines(r.output), 1u) << args << "\n" << r.output;
    }
}

TEST_F(EventsCommand, ADamagedStoreIsMovedAsideAndTheGameGoesOn) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the program starts.
    std::ofstream(dir / "events.db") << std::string(4096, '#');
    ProgramRun game = RunRagdoll("--headless --frames 30" + noRemote + data);
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("is not a usable event store"), std::string::npos) << game.output;
    bool movedAside = false;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The part after the dash is left open.
    for (auto& entry : std::filesystem::directory_iterator(dir))
        movedAside |= entry.path().filename().string().rfind("events.db.corrupt-", 0) == 0;
    EXPECT_TRUE(movedAside);
    // One event, not zero: the run that met the damaged file also recorded its failed fetch in a
    // usable store.
    EXPECT_EQ(Count(RunRagdoll("--events" + data).output, " analytics FirebaseRCH_Fetch_ErrorCode_1 "), 1u);
}

TEST_F(EventsCommand, WithoutFirebaseNothingIsLogged) {
    // This configuration takes the place of the fixture's noRemote option, because the Firebase
    // switch has to be turned off in the same document.
    std::ofstream(dir / "settings.json")
        << R"({"remote_config_url": "", "firebase_available": false, "test_ad_network": {}})";
    ProgramRun game = RunRagdoll("--headless --frames 30 --config " + (dir / "settings.json").string() + data);
    EXPECT_EQ(game.exitCode, 0) << game.output;
    EXPECT_NE(game.output.find("Could not resolve all Firebase dependencies: UnavailableDisabled"),
              std::string::npos);
    EXPECT_EQ(RunRagdoll("--events" + data).output, "");
}

} // namespace
