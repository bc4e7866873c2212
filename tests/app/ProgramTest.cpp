// The ragdoll program as a tester runs it: flags, headless frames, the prefs inspection flags.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace {

using namespace testsupport;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-prog-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string DataDir() const { return "--data-dir " + dir.string(); }
    std::filesystem::path dir;
};

TEST_F(Program, MalformedFlagsPrintOneLineAndExitTwo) {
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
        EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << args << "\n" << r.output;
    }
}

TEST_F(Program, BadSettingsFileNamesTheKey) {
    auto file = dir / "settings.json";
    FILE* f = fopen(file.c_str(), "w");
    fputs(R"({"remote_config_url": "", "surprise": 1})", f);
    fclose(f);
    ProgramRun r = RunRagdoll("--headless --frames 1 --config " + file.string() + " " + DataDir());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("unknown key 'surprise'"), std::string::npos) << r.output;
}

TEST_F(Program, HeadlessFramesRunTheStartupSceneAndQuitInOrder) {
    ProgramRun r = RunRagdoll("--headless --frames 30 " + DataDir());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
    ProgramRun missing = RunRagdoll("--headless --frames 3 --scene NoSuchScene " + DataDir());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("NoSuchScene"), std::string::npos) << missing.output;
}

TEST_F(Program, SetPrefThenPrefsListsSortedKeyValueLines) {
    EXPECT_EQ(RunRagdoll("--set-pref b=2 --set-pref a=one=1 " + DataDir()).exitCode, 0);
    ProgramRun r = RunRagdoll("--prefs " + DataDir());
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "a=one=1\nb=2\n");
}

} // namespace
