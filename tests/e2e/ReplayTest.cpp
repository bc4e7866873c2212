// Recorded plays replayed by the program, headless: a level played by mouse in a window (under a
// virtual X server, with xdotool drags) and two bot plays, one at 30 frames a second, each kept as
// a fixture in tests/fixtures/plays; a bot play recorded and replayed on the spot; and damaged or
// foreign files, refused with one line and exit code 2.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

const fs::path PLAYS = fs::path(RAGDOLL_SOURCE_DIR) / "tests" / "fixtures" / "plays";

std::string ReplayFileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The recorded outcome as the replay prints it: "won, KIND at physics step K" (and " by KILLER").
std::string RecordedOutcomeText(const std::string& text) {
    const auto last = text.rfind("{\"outcome\"");
    if (last == std::string::npos) return "(no outcome line)";
    const std::string line = text.substr(last);
    std::smatch m;
    const std::regex outcome(
        R"re("won":(true|false),"steps":(\d+),"kill_step":(\d+|null),"death":"(\w+)","killer":"([^"]*)")re");
    if (!std::regex_search(line, m, outcome)) return "(unreadable outcome line)";
    std::string kill =
        m[4].str() + " at physics step " + m[3].str() + (m[5].length() ? " by " + m[5].str() : "");
    if (m[1] == "true") return "won, " + kill;
    return "NOT WON after " + m[2].str() + " physics steps" + (m[3] == "null" ? "" : ", " + kill);
}

// The replay's outcome line: the one starting "level ".
std::string OutcomeLineOf(const std::string& output) {
    std::istringstream lines(output);
    std::string line, found;
    while (std::getline(lines, line))
        if (line.rfind("level ", 0) == 0) found = line;
    return found;
}

class ReplayFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(ReplayFixture, ReplaysHeadlessToTheRecordedKillStepDeathAndKiller) {
    const fs::path file = PLAYS / GetParam();
    const std::string text = ReplayFileText(file);
    ASSERT_FALSE(text.empty()) << file;
    TempDir dir("ragdoll-replay-e2e");
    ProgramRun run =
        RunRagdoll("--headless --replay " + file.string() + " --data-dir " + (dir.Path() / "data").string());
    const std::string line = OutcomeLineOf(run.output);
    const std::string hint =
        "\nA level changed on purpose needs its play recorded again (README, \"Recorded plays\").";
    EXPECT_EQ(run.exitCode, 0) << run.output << hint;
    EXPECT_NE(line.find(": " + RecordedOutcomeText(text)), std::string::npos)
        << "replayed: " << line << "\nrecorded: " << RecordedOutcomeText(text) << hint;
}

INSTANTIATE_TEST_SUITE_P(Plays, ReplayFixture,
                         ::testing::Values("level1-window-mouse.jsonl", "level2-bot.jsonl",
                                           "level4-bot-30fps.jsonl"));

// Recorded where the bot plays, the play replays alike; also at 30 frames a second, where one
// frame holds one or two physics steps.
TEST(Replay, ABotPlayRecordedNowReplaysToTheSameOutcome) {
    TempDir dir("ragdoll-replay-bot");
    for (const char* frameTime : {"0.016666666666666666", "0.03333333333333333"}) {
        const fs::path file = dir.Path() / (std::string("play-") + frameTime + ".jsonl");
        ProgramRun played = RunRagdoll(std::string("--headless --online --frame-time ") + frameTime +
                                       " --autoplay --levels 3-3 --record " + file.string() + " --data-dir " +
                                       (dir.Path() / "played").string());
        ASSERT_EQ(played.exitCode, 0) << played.output;
        const std::string text = ReplayFileText(file);
        const std::string recorded = RecordedOutcomeText(text);
        ASSERT_EQ(recorded.rfind("won, ", 0), 0u) << recorded;
        // The bot's own line names the same death and killer.
        std::smatch m;
        const std::string botLine = OutcomeLineOf(played.output);
        ASSERT_TRUE(std::regex_search(botLine, m,
                                      std::regex(R"(drags(?: \(plan \d+ \+ \d+ own\))?, (\w+) by (.+)$)")))
            << botLine;
        EXPECT_EQ(recorded.substr(5, m[1].length()), m[1].str()) << botLine << " / " << recorded;
        EXPECT_TRUE(Has(recorded, " by " + m[2].str())) << botLine << " / " << recorded;

        ProgramRun replayed = RunRagdoll("--headless --replay " + file.string() + " --data-dir " +
                                         (dir.Path() / (std::string("replayed-") + frameTime)).string());
        EXPECT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_NE(OutcomeLineOf(replayed.output).find(": " + recorded), std::string::npos)
            << OutcomeLineOf(replayed.output) << " / " << recorded;
    }
}

TEST(Replay, ATruncatedOrForeignFileExitsTwoWithOneLine) {
    TempDir dir("ragdoll-replay-bad");
    const std::string whole = ReplayFileText(PLAYS / "level4-bot-30fps.jsonl");
    ASSERT_GT(whole.size(), 100u);
    struct Case {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"truncated", whole.substr(0, whole.size() / 2 + 7), "truncated"},
        {"foreign", ReplayFileText(fs::path(RAGDOLL_ASSET_DIR) / "config" / "settings.json"),
         "not a play recording"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir.Path() / (std::string(c.name) + ".jsonl");
        std::ofstream(file, std::ios::binary) << c.bytes;
        ProgramRun run = RunRagdoll("--headless --replay " + file.string() + " --data-dir " +
                                    (dir.Path() / "data").string());
        EXPECT_EQ(run.exitCode, 2) << c.name << "\n" << run.output;
        EXPECT_EQ(Lines(run.output), 1u) << c.name << "\n" << run.output;
        EXPECT_TRUE(Has(run.output, "--replay: " + file.string() + ": ")) << run.output;
        EXPECT_TRUE(Has(run.output, c.says)) << c.name << "\n" << run.output;
    }
}

} // namespace
