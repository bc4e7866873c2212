// The ragdoll program as a tester runs it: flags, headless frames, the prefs inspection flags.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

using namespace testsupport;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X's in place, so the string must be writable and
        // dir can only be taken from it afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-prog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The path goes to the shell unquoted, so the temporary folder's path must contain no spaces.
    std::string DataDir() const { return "--data-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(Program, MalformedFlagsPrintOneLineAndExitTwo) {
    // Besides plain typing errors, the list holds values just out of range, such as 2147483648,
    // one more than a 32-bit int can hold, and flags that are only wrong in company: --frames with
    // --seconds, or --replay with --level, --online or --size. --realtime and --frame-time are
    // refused here without --headless.
    const char* cases[] = {
        "--bogus",
        "--frames",
        "--frames 0",
        "--frames -3",
        "--frames 12abc",
        "--seconds nan",
        "--seconds 0",
        "--headless --frame-time 0",
        "--frame-time 0.1",
        "--realtime",
        "--set-pref novalue",
        "--set-pref =x",
        "--set-pref a=int:",
        "--set-pref a=int:4x",
        "--set-pref a=int:2147483648",
        "--set-pref a=float:nan",
        "--config /nonexistent/settings.json --headless --frames 1",
        "--scene ../../etc/passwd",
        "--frames 2 --seconds 1",
        "--record",
        "--replay",
        "--headless --autoplay --levels 1-2 --record play.jsonl",
        "--headless --replay play.jsonl --level 3",
        "--headless --replay play.jsonl --online",
        "--headless --replay /nonexistent/play.jsonl",
        "--size 540",
        "--size 540x",
        "--size 0x960",
        "--size 540x99999",
        "--headless --replay play.jsonl --size 540x960",
        "--quality ultra",
        "--quality",
        "--draw",
    };
    for (const char* args : cases) {
        ProgramRun r = RunRagdoll(std::string(args) + " " + DataDir());
        // Code 2 is for a command line or settings file that is refused; a run that fails later,
        // as with an unknown scene, exits with 1.
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << "\n" << r.output;
    }
}

TEST_F(Program, BadSettingsFileNamesTheKey) {
    auto file = dir / "settings.json";
    FILE* f = fopen(file.c_str(), "w");
    fputs(R"({"remote_config_url": "", "surprise": 1})", f);
    // Closing flushes the text, so the program finds the whole file when it starts.
    fclose(f);
    ProgramRun r = RunRagdoll("--headless --frames 1 --config " + file.string() + " " + DataDir());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown key 'surprise'"), std::string::npos) << r.output;
}

TEST_F(Program, HeadlessFramesRunTheStartupSceneAndQuitInOrder) {
    ProgramRun r = RunRagdoll("--headless --frames 30 " + DataDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    // A well-formed name that matches no scene gets past the flag check and fails only when the
    // scene is loaded, hence 1 and not 2.
    ProgramRun missing = RunRagdoll("--headless --frames 3 --scene NoSuchScene " + DataDir());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos) << missing.output;
}

TEST_F(Program, SetPrefThenPrefsListsSortedKeyValueLines) {
    // Set in the order b, a and listed as a, b, so the sorting is the program's own. A second "="
    // comes back unchanged.
    EXPECT_EQ(RunRagdoll("--set-pref b=2 --set-pref a=one=1 " + DataDir()).exitCode, 0);
    ProgramRun r = RunRagdoll("--prefs " + DataDir());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "a=one=1\nb=2\n");
}

// Ints and floats are stored as the game reads them; --prefs says the type in the same notation,
// so what it prints can be set again as it stands.
TEST_F(Program, SetPrefStoresTypedValuesAndPrefsPrintsTheirTypes) {
    ASSERT_EQ(RunRagdoll("--set-pref SESSION_COUNT=int:4 --set-pref REMOVE_AD=int:-1 --set-pref f=float:0.5 "
                         "--set-pref s=str:int:7 --set-pref t=str:plain --set-pref u=hello " +
                         DataDir())
                  .exitCode,
              0);
    // A string is printed bare unless it would then read as another type: str:plain becomes plain,
    // but str:int:7 keeps its prefix, or setting it again would store the number 7. Capital
    // letters sort before small ones.
    const std::string listed =
        "REMOVE_AD=int:-1\nSESSION_COUNT=int:4\nf=float:0.5\ns=str:int:7\nt=plain\nu=hello\n";
    EXPECT_EQ(RunRagdoll("--prefs " + DataDir()).output, listed);

    TempDir again("ragdoll-prefs-again");
    std::string args;
    // Turns each printed line into a flag as it stands. This works unquoted because none of the
    // listed values holds a space.
    std::istringstream lines(listed);
    for (std::string line; std::getline(lines, line);)
        args += "--set-pref " + line + " ";
    ASSERT_EQ(RunRagdoll(args + "--data-dir " + again.Path().string()).exitCode, 0);
    EXPECT_EQ(RunRagdoll("--prefs --data-dir " + again.Path().string()).output, listed)
        << "printed, set, the same";

    // The stored count of 4 becomes 5 when the game starts its session, which it can only do if
    // the value was kept as an int the game can read.
    ProgramRun game = RunRagdoll("--headless --offline --seconds 6 " + DataDir());
    EXPECT_TRUE(Has(game.output, "Current Session Is 5")) << "the game counts on from the int it was given";
}

} // namespace
