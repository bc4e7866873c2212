// The shipped levels 1-10 played by the program's bot, the way CI and a tester run it: every
// level won with at least one drag, in order, and the run ends after the last level's save.
// The levels are played in a few ranges, one program each, so the ranges run side by side.
// Without input nothing is ever won.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// The levels of a range and the doll they place; the bot run is meaningless without all of them.
std::vector<std::string> MissingShippedLevelFiles(int first, int last) {
    namespace fs = std::filesystem;
    const fs::path resources = fs::path(RAGDOLL_ASSET_DIR) / "Resources";
    std::vector<std::string> missing;
    for (int n = first; n <= last; ++n) {
        const fs::path level = resources / "LevelData" / ("LevelStage_" + std::to_string(n) + ".json");
        if (!fs::exists(level)) missing.push_back(level.string());
    }
    if (!fs::exists(resources / "Doll" / "DogDoll.json")) missing.push_back((resources / "Doll" / "DogDoll.json").string());
    return missing;
}

// The shipped settings with a test ad network that fills nothing; returns the file's path.
std::string NoFillSettings(const std::filesystem::path& dir) {
    std::ifstream in(std::filesystem::path(RAGDOLL_ASSET_DIR) / "config" / "settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"fill_rate\": 1");
    if (at != std::string::npos) text.replace(at, 14, "\"fill_rate\": 0");
    const std::filesystem::path file = dir / "settings-nofill.json";
    std::ofstream(file) << text;
    return file.string();
}

struct LevelRange {
    int first, last;
};

class AutoplayRangeE2E : public ::testing::TestWithParam<LevelRange> {};

// The ranges play with ads that never fill, so no ad card lies over the start of a level after a
// win and a level played on its own plays as it did in the run. Ads are checked below.
TEST_P(AutoplayRangeE2E, WinsEveryLevelOfTheRangeWithAtLeastOneDragEach) {
    const auto [first, last] = GetParam();
    // Fails, rather than skips, until the shipped levels are in place: this is the check that
    // they can be won.
    const std::vector<std::string> missing = MissingShippedLevelFiles(first, last);
    ASSERT_TRUE(missing.empty()) << "not authored yet: " << missing.front();

    TempDir dir("ragdoll-autoplay-e2e");
    const std::string config = NoFillSettings(dir.Path());
    const std::string levels = std::to_string(first) + "-" + std::to_string(last);
    ProgramRun run = RunRagdoll("--headless --online --autoplay --levels " + levels + " --config " + config +
                                " --data-dir " + (dir.Path() / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;

    const std::regex won(
        R"(level (\d+) template (\d+): won in (\d+\.\d) s game time, (\d+) drags, (touch|collision|electric|explosion|burning) by .+)");
    std::istringstream lines(run.output);
    std::string line;
    int next = first;
    while (std::getline(lines, line)) {
        if (line.rfind("level ", 0) != 0) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, won)) << line;
        EXPECT_EQ(std::stoi(m[1]), next) << line;
        EXPECT_EQ(std::stoi(m[2]), next) << "levels 1-10 play their own templates: " << line;
        EXPECT_GE(std::stoi(m[4]), 1) << line;
        EXPECT_LE(std::stod(m[3]), 120.0) << line;
        ++next;
    }
    EXPECT_EQ(next, last + 1) << run.output;

    ProgramRun prefs = RunRagdoll("--prefs --data-dir " + (dir.Path() / "data").string());
    EXPECT_TRUE(Has(prefs.output, "USER_DATA_LEVEL={\"LevelIndex\":" + std::to_string(last + 1) + ","))
        << prefs.output;

    // A level played on its own plays as it did in the run: same drags, same kill.
    for (int n : {3, 7}) {
        if (n < first || n > last) continue;
        TempDir alone("ragdoll-autoplay-alone");
        const std::string range = std::to_string(n) + "-" + std::to_string(n);
        ProgramRun one = RunRagdoll("--headless --online --autoplay --levels " + range + " --config " + config +
                                    " --data-dir " + alone.Path().string());
        const std::string played_at = "level " + std::to_string(n) + " template " + std::to_string(n) + ":";
        const auto at = one.output.find(played_at);
        ASSERT_NE(at, std::string::npos) << one.output;
        const std::string played = one.output.substr(at, one.output.find('\n', at) - at);
        EXPECT_TRUE(Has(run.output, played + "\n")) << played << "\n" << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, AutoplayRangeE2E,
                         ::testing::Values(LevelRange{1, 3}, LevelRange{4, 6}, LevelRange{7, 8},
                                           LevelRange{9, 10}),
                         [](const auto& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

// ---- the expected killers of LevelData/Levels.md -----------------------------------------------
// Only levels whose row names a killer are checked below; the others are not designed yet.

// Level number to the killer its row names, for every row that names one.
std::map<int, std::string> ExpectedKillers() {
    std::ifstream in(std::filesystem::path(RAGDOLL_ASSET_DIR) / "Resources" / "LevelData" / "Levels.md");
    std::map<int, std::string> out;
    std::string line;
    int killerColumn = -1;
    while (std::getline(in, line)) {
        if (line.rfind("|", 0) != 0) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) {
            const auto a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
            cells.push_back(a == std::string::npos ? "" : cell.substr(a, b - a + 1));
        }
        if (!cells.empty() && cells[0] == "level") {
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (cells[i] == "killer") killerColumn = static_cast<int>(i);
            continue;
        }
        if (killerColumn < 0 || static_cast<int>(cells.size()) <= killerColumn) continue;
        const int level = std::atoi(cells[0].c_str());
        if (level > 0 && !cells[static_cast<std::size_t>(killerColumn)].empty())
            out[level] = cells[static_cast<std::size_t>(killerColumn)];
    }
    return out;
}

std::string WithoutClone(std::string name) {
    const std::string clone = "(Clone)";
    if (name.size() > clone.size() && name.compare(name.size() - clone.size(), clone.size(), clone) == 0)
        name.erase(name.size() - clone.size());
    return name;
}

// The bot names a killer "Prop/Part" or "Object"; a row names the whole, the prop or the part,
// with or without "(Clone)", and may join alternatives with " or ".
bool KillerMatches(const std::string& expected, const std::string& killer) {
    const auto slash = killer.find('/');
    const std::string whole = WithoutClone(killer);
    const std::string prop = slash == std::string::npos ? whole : WithoutClone(killer.substr(0, slash));
    const std::string part = slash == std::string::npos ? whole : WithoutClone(killer.substr(slash + 1));
    std::size_t from = 0;
    while (from <= expected.size()) {
        const auto to = expected.find(" or ", from);
        const std::string one =
            WithoutClone(expected.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (one == whole || one == prop || one == part) return true;
        if (to == std::string::npos) break;
        from = to + 4;
    }
    return false;
}

// One line of the bot about a level: "won" with its drags, the bot's own drags past the plan and
// the killer, or not won.
struct BotLine {
    bool won = false;
    int ownDrags = 0;
    std::string killer;
    std::string text;
};

std::map<int, BotLine> BotLines(const std::string& output) {
    const std::regex won(
        R"(level (\d+) template \d+: won in \d+\.\d s game time, \d+ drags( \(plan \d+ \+ (\d+) own\))?, \w+( by (.+))?)");
    const std::regex lost(R"(level (\d+) template \d+: NOT WON after .*)");
    std::map<int, BotLine> out;
    std::istringstream lines(output);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        BotLine b;
        b.text = line;
        if (std::regex_match(line, m, won)) {
            b.won = true;
            b.ownDrags = m[3].matched ? std::stoi(m[3]) : 0;
            b.killer = m[5].matched ? m[5].str() : "";
            out[std::stoi(m[1])] = b;
        } else if (std::regex_match(line, m, lost)) {
            out[std::stoi(m[1])] = b;
        }
    }
    return out;
}

// The necessary steps logged while the level was played.
std::vector<std::string> StepLines(const std::string& output, int level) {
    std::vector<std::string> out;
    std::istringstream lines(output);
    const std::string prefix = "autoplay: level " + std::to_string(level) + " step ";
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

bool HasPlanSteps(int level) {
    std::ifstream in(std::filesystem::path(RAGDOLL_ASSET_DIR) / "Resources" / "LevelData" /
                     ("LevelStage_" + std::to_string(level) + ".json"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"AutoplayPlan\"");
    return at != std::string::npos && text.find("\"object\"", at) != std::string::npos;
}

// The levels of [first, last] whose row names a killer, as runs of consecutive levels.
std::vector<std::pair<int, int>> StretchesWithKillers(int first, int last) {
    const std::map<int, std::string> killers = ExpectedKillers();
    std::vector<std::pair<int, int>> out;
    for (int n = first; n <= last; ++n) {
        if (!killers.count(n)) continue;
        if (!out.empty() && out.back().second == n - 1)
            out.back().second = n;
        else
            out.push_back({n, n});
    }
    return out;
}

TEST(ExpectedKillers, RowsMatchTheWholeThePropOrThePartWithOrWithoutClone) {
    struct Case {
        const char *expected, *killer;
        bool match;
    } cases[] = {
        {"CannonBall", "CannonBall(Clone)", true},
        {"CannonBall(Clone)", "CannonBall(Clone)", true},
        {"Saw", "Saw/Blade", true},
        {"Blade", "Saw/Blade", true},
        {"Saw/Blade", "Saw/Blade", true},
        {"Saw/Blade", "Saw/RailGrip", false},
        {"Blade", "Saw/RailGrip", false},
        {"Microwave or Torch", "Torch/Flame", true},
        {"Microwave or Torch", "Bat/Barrel", false},
        {"Weight", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KillerMatches(c.expected, c.killer), c.match) << c.expected << " / " << c.killer;
}

struct KillerRange {
    int first, last;
};
void PrintTo(const KillerRange& r, std::ostream* os) {
    *os << r.first << "-" << r.last;
}

class PlannedKillsE2E : public ::testing::TestWithParam<KillerRange> {};

// Every level whose row names a killer ships a plan, and the bot with plans wins it within the
// plan's steps, broken by that killer; played alone it plays the same as inside the run: the same
// line (time, drags, death kind, killer) and the same necessary steps.
TEST_P(PlannedKillsE2E, WinsWithinThePlanByTheExpectedKillerAloneAsInARun) {
    const auto [first, last] = GetParam();
    const auto stretches = StretchesWithKillers(first, last);
    if (stretches.empty()) GTEST_SKIP() << "no level of " << first << "-" << last << " names its killer yet";
    const std::map<int, std::string> killers = ExpectedKillers();
    TempDir dir("ragdoll-planned-kills");
    const std::string config = NoFillSettings(dir.Path());
    for (auto [a, b] : stretches) {
        TempDir data("ragdoll-planned-run");
        const std::string range = std::to_string(a) + "-" + std::to_string(b);
        ProgramRun run = RunRagdoll("--headless --online --autoplay --levels " + range + " --config " +
                                    config + " --data-dir " + data.Path().string());
        const std::map<int, BotLine> lines = BotLines(run.output);
        for (int n = a; n <= b; ++n) {
            SCOPED_TRACE("level " + std::to_string(n) + ", expected killer " + killers.at(n));
            EXPECT_TRUE(HasPlanSteps(n)) << "a level with an expected killer ships its plan";
            auto it = lines.find(n);
            ASSERT_NE(it, lines.end()) << "not played in " << range << ":\n" << run.output;
            const BotLine& l = it->second;
            EXPECT_TRUE(l.won) << l.text;
            EXPECT_EQ(l.ownDrags, 0) << "won after the plan ran out: " << l.text;
            EXPECT_TRUE(KillerMatches(killers.at(n), l.killer)) << l.text;

            if (a == b) continue; // a run of one is the level alone
            TempDir aloneData("ragdoll-planned-alone");
            ProgramRun alone = RunRagdoll("--headless --online --autoplay --levels " + std::to_string(n) +
                                          "-" + std::to_string(n) + " --config " + config + " --data-dir " +
                                          aloneData.Path().string());
            const std::map<int, BotLine> one = BotLines(alone.output);
            ASSERT_TRUE(one.count(n)) << alone.output;
            EXPECT_EQ(one.at(n).text, l.text) << "alone and inside " << range;
            EXPECT_EQ(StepLines(alone.output, n), StepLines(run.output, n)) << "alone and inside " << range;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlannedKillsE2E,
                         ::testing::Values(KillerRange{1, 10}, KillerRange{11, 20}, KillerRange{21, 30},
                                           KillerRange{31, 40}),
                         [](const auto& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

// Every mechanism the game has does its part in at least one level's planned win: it is the
// killer, or its event is a logged necessary step of a level that holds it (a throw or a pull
// shows as the doll carried farther than the finger took it).
TEST(PlannedWinsE2E, EveryMechanismKillsOrIsANecessaryStepOfSomeLevel) {
    struct Mechanism {
        const char* what;
        const char* killer; // as a Levels.md row names it; "": only a step shows it
        const char* step;   // a necessary step's text; "": only the killer shows it
        const char* holds;  // a step counts in a level whose file names this
    } mechanisms[] = {
        {"cannon fires a ball", "CannonBall", R"(CannonBall\(Clone\) spawned)", "CannonFire"},
        {"gas drum lit by fire blows", "GasDrum", "GasDrum inactive", "GasDrum"},
        {"oven shuts the dog in", "Microwave", "", ""},
        {"rope snaps", "Rope", "", ""},
        {"hanging crate's chain gives way", "", "a joint of Crate broke", "HangContainer"},
        {"trip switch drops its weight", "Weight", "", ""},
        {"gun's bullets hit", "Bullet", "", ""},
        {"car drives into the dog", "Chassis or Cabin", "", ""},
        {"bumper throws the dog", "", "Pelvis moved", "CustomForceBehavior"},
        {"gravity zone pulls it", "", "Pelvis moved", "GravityZone"},
        {"ladder pulled away", "", "Ladder moved", "LadderAction"},
        {"saw's blade cuts", "Saw/Blade", "", ""},
        {"hammer pounds", "Hammer", "", ""},
    };
    constexpr int FIRST = 1, LAST = 40;
    ASSERT_TRUE(MissingShippedLevelFiles(FIRST, LAST).empty());
    TempDir dir("ragdoll-mechanisms");
    const std::string config = NoFillSettings(dir.Path());
    ProgramRun run = RunRagdoll("--headless --online --autoplay --levels " + std::to_string(FIRST) + "-" +
                                std::to_string(LAST) + " --config " + config + " --data-dir " +
                                (dir.Path() / "data").string());
    const std::map<int, BotLine> lines = BotLines(run.output);
    auto levelText = [](int n) {
        std::ifstream in(std::filesystem::path(RAGDOLL_ASSET_DIR) / "Resources" / "LevelData" /
                         ("LevelStage_" + std::to_string(n) + ".json"));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (const Mechanism& m : mechanisms) {
        std::vector<int> shownIn;
        for (const auto& [n, l] : lines) {
            if (!l.won || l.ownDrags > 0) continue;
            bool shown = *m.killer && KillerMatches(m.killer, l.killer);
            if (!shown && *m.step && levelText(n).find(m.holds) != std::string::npos) {
                const std::regex necessary(std::string(".*: ") + m.step + R"(.* \(a necessary step\))");
                for (const std::string& step : StepLines(run.output, n))
                    shown |= std::regex_match(step, necessary);
            }
            if (shown) shownIn.push_back(n);
        }
        EXPECT_FALSE(shownIn.empty()) << m.what << ": no planned win shows it";
    }
}

class PlansAtFrameRatesE2E : public ::testing::TestWithParam<KillerRange> {};

// The plans win alike at 30, 60 and 120 frames a second: every level of the range won within its
// plan, by the same death and the same killing prop at each rate (the part of it that struck
// may differ: the hammer's head or its handle).
TEST_P(PlansAtFrameRatesE2E, EveryPlanEndsTheSameAtThirtySixtyAndAHundredTwentyFramesASecond) {
    const auto [first, last] = GetParam();
    TempDir dir("ragdoll-plan-rates");
    const std::string config = NoFillSettings(dir.Path());
    const std::string range = std::to_string(first) + "-" + std::to_string(last);
    const std::regex death(R"(, (\w+)( by .+)?$)");
    std::map<int, std::string> at60;
    for (const char* frameTime : {"0.016666666666666666", "0.03333333333333333", "0.008333333333333333"}) {
        SCOPED_TRACE(std::string("--frame-time ") + frameTime);
        TempDir data("ragdoll-plan-rates-run");
        ProgramRun run = RunRagdoll(std::string("--headless --online --frame-time ") + frameTime +
                                    " --autoplay --levels " + range + " --config " + config + " --data-dir " +
                                    data.Path().string());
        const std::map<int, BotLine> lines = BotLines(run.output);
        for (int n = first; n <= last; ++n) {
            auto it = lines.find(n);
            ASSERT_NE(it, lines.end()) << "level " << n << " not played:\n" << run.output;
            const BotLine& l = it->second;
            EXPECT_TRUE(l.won) << l.text;
            EXPECT_EQ(l.ownDrags, 0) << "won after the plan ran out: " << l.text;
            std::smatch m;
            const std::string prop = l.killer.substr(0, l.killer.find('/'));
            const std::string outcome =
                std::regex_search(l.text, m, death) ? m[1].str() + " by " + prop : l.text;
            if (at60.count(n) == 0)
                at60[n] = outcome;
            else
                EXPECT_EQ(outcome, at60[n]) << "level " << n << ", against 60 fps: " << l.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PlansAtFrameRatesE2E,
                         ::testing::Values(KillerRange{1, 10}, KillerRange{11, 20}, KillerRange{21, 30},
                                           KillerRange{31, 40}),
                         [](const auto& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

class NaivePlayE2E : public ::testing::TestWithParam<KillerRange> {};

// Without plans the bot's own drags may win a level only by the level's idea: on every level whose
// row names a killer, a naive win is by that killer.
TEST_P(NaivePlayE2E, WinsNoLevelWithAKillerOtherThanTheExpectedOne) {
    const auto [first, last] = GetParam();
    const auto stretches = StretchesWithKillers(first, last);
    if (stretches.empty()) GTEST_SKIP() << "no level of " << first << "-" << last << " names its killer yet";
    const std::map<int, std::string> killers = ExpectedKillers();
    TempDir dir("ragdoll-naive");
    const std::string config = NoFillSettings(dir.Path());
    for (auto [a, b] : stretches) {
        TempDir data("ragdoll-naive-run");
        const std::string range = std::to_string(a) + "-" + std::to_string(b);
        ProgramRun run = RunRagdoll("--headless --online --autoplay --no-plans --levels " + range +
                                    " --config " + config + " --data-dir " + data.Path().string());
        const std::map<int, BotLine> lines = BotLines(run.output);
        for (int n = a; n <= b; ++n) {
            auto it = lines.find(n);
            ASSERT_NE(it, lines.end()) << "level " << n << " not played in " << range << ":\n" << run.output;
            if (!it->second.won) continue;
            EXPECT_TRUE(KillerMatches(killers.at(n), it->second.killer))
                << "won by naive play past its idea (" << killers.at(n) << "): " << it->second.text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, NaivePlayE2E,
                         ::testing::Values(KillerRange{11, 15}, KillerRange{16, 20}, KillerRange{21, 25},
                                           KillerRange{26, 30}, KillerRange{31, 35}, KillerRange{36, 40}),
                         [](const auto& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

// Levels 11-40, played by the bot in ranges that run side by side, and saved levels past the last
// template playing the templates again in order. Each of levels 11-40 is won with at most 12
// drags, and in each of their ranges at least 6 of the 10 levels take at most 4, which keeps the
// median at 4 or less.
struct BotRange {
    int first, last;
};
void PrintTo(const BotRange& r, std::ostream* os) {
    *os << r.first << "-" << r.last;
}

class AutoplayLaterRangeE2E : public ::testing::TestWithParam<BotRange> {};

TEST_P(AutoplayLaterRangeE2E, WinsEveryLevelOfTheRangeInOrder) {
    const BotRange range = GetParam();
    TempDir dir("ragdoll-autoplay-range");
    ProgramRun run = RunRagdoll("--headless --online --autoplay --levels " + std::to_string(range.first) +
                                "-" + std::to_string(range.last) + " --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;

    const std::regex won(R"(level (\d+) template (\d+): won in (\d+\.\d) s game time, (\d+) drags.*)");
    std::istringstream lines(run.output);
    std::string line;
    int next = range.first, fewDrags = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("level ", 0) != 0) continue;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, won)) << line;
        EXPECT_EQ(std::stoi(m[1]), next) << line;
        EXPECT_EQ(std::stoi(m[2]), (next - 1) % 40 + 1) << "the templates repeat in order: " << line;
        const int drags = std::stoi(m[4]);
        EXPECT_GE(drags, 1) << line;
        if (range.last <= 40) {
            EXPECT_LE(drags, 12) << line;
        }
        fewDrags += drags <= 4;
        ++next;
    }
    EXPECT_EQ(next, range.last + 1) << run.output;
    if (range.last <= 40) {
        EXPECT_GE(fewDrags * 10, (range.last - range.first + 1) * 6) << run.output;
    }

    ProgramRun prefs = RunRagdoll("--prefs --data-dir " + dir.Path().string());
    EXPECT_TRUE(Has(prefs.output, "USER_DATA_LEVEL={\"LevelIndex\":" + std::to_string(range.last + 1) + ","))
        << prefs.output;
}

INSTANTIATE_TEST_SUITE_P(Later, AutoplayLaterRangeE2E,
                         ::testing::Values(BotRange{11, 20}, BotRange{21, 30}, BotRange{31, 40},
                                           BotRange{41, 50}, BotRange{51, 60}, BotRange{61, 70},
                                           BotRange{71, 80}),
                         [](const auto& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

// Game times of the interstitials a run showed, in order.
std::vector<double> InterstitialTimes(const std::string& output) {
    const std::regex shown(R"(Interstitial shown at game time (\d+\.\d+) s)");
    std::vector<double> times;
    for (std::sregex_iterator it(output.begin(), output.end(), shown), end; it != end; ++it)
        times.push_back(std::stod((*it)[1]));
    return times;
}

// The shipped settings and documents as a player gets them: the test network fills every ad,
// the first interstitial follows the win of level 4, none comes within 45 s of game time of
// the one before, and a clean run logs no error and writes no error-log entry.
TEST(AutoplayE2E, ShippedPacingFirstInterstitialAfterLevelFourAndNoErrors) {
    TempDir dir("ragdoll-autoplay-ads");
    ProgramRun run =
        RunRagdoll("--headless --online --autoplay --levels 1-20 --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Has(run.output, "[Error]")) << run.output;
    EXPECT_FALSE(Has(run.output, "[Exception]")) << run.output;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_NE(entry.path().filename().string().rfind("log_", 0), 0u)
            << "an error-log entry: " << entry.path();

    const std::size_t first = run.output.find("Request_Show_Interstitial_");
    ASSERT_NE(first, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("Load Level 4"), first) << "no interstitial before level 4 is won";
    EXPECT_LT(first, run.output.find("Load Level 5")) << "the win of level 4 asks for one";
    const std::vector<double> times = InterstitialTimes(run.output);
    ASSERT_GE(times.size(), 2u) << run.output;
    EXPECT_LT(run.output.find("Interstitial shown"), run.output.find("Load Level 5")) << "and gets it";
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 45.0)
            << "interstitials at " << times[i - 1] << " and " << times[i];
}

// The level after an interstitial plays as it does alone: the ad leaves it no other random
// state, step phase or head start (level 5's spikes kill with their board after the ad if not).
TEST(AutoplayE2E, TheLevelAfterAnInterstitialPlaysAsAlone) {
    auto levelLine = [](const std::string& output, int n) {
        const std::string head = "level " + std::to_string(n) + " template " + std::to_string(n) + ":";
        const auto at = output.find(head);
        return at == std::string::npos ? std::string() : output.substr(at, output.find('\n', at) - at);
    };
    TempDir after("ragdoll-autoplay-after-ad"), alone("ragdoll-autoplay-alone-no-ad");
    ProgramRun run =
        RunRagdoll("--headless --online --autoplay --levels 4-5 --data-dir " + after.Path().string());
    ProgramRun one =
        RunRagdoll("--headless --online --autoplay --levels 5-5 --data-dir " + alone.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_EQ(one.exitCode, 0) << one.output;
    ASSERT_LT(run.output.find("Interstitial shown"), run.output.find("Load Level 5")) << run.output;
    const std::string played = levelLine(one.output, 5);
    ASSERT_FALSE(played.empty()) << one.output;
    EXPECT_EQ(levelLine(run.output, 5), played);
}

// The remote document of the defaults in code (interstitials from level 2 on, 20 s apart,
// replay on), served from a fixture: the frequent pacing still holds, with the revenue of the
// interstitials and the banner as analytics and attribution saw them.
TEST(AutoplayE2E, FrequentPacingDocumentShowsInterstitialsFromLevelTwo) {
    TempDir dir("ragdoll-autoplay-ads-frequent");
    const std::filesystem::path document = std::filesystem::path(RAGDOLL_SOURCE_DIR) / "tests" / "fixtures" /
                                           "config" / "remote_config_frequent_ads.json";
    std::ifstream in(std::filesystem::path(RAGDOLL_ASSET_DIR) / "config" / "settings.json");
    std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string shipped = "file://config/remote_config.json";
    ASSERT_NE(settings.find(shipped), std::string::npos) << settings;
    settings.replace(settings.find(shipped), shipped.size(), "file://" + document.string());
    std::ofstream(dir.Path() / "settings.json") << settings;

    ProgramRun run =
        RunRagdoll("--headless --online --autoplay --levels 1-10 --config " +
                   (dir.Path() / "settings.json").string() + " --data-dir " + (dir.Path() / "data").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::size_t first = run.output.find("Request_Show_Interstitial_");
    EXPECT_LT(first, run.output.find("Load Level 3")) << "the win of level 2 asks for one";
    const std::vector<double> times = InterstitialTimes(run.output);
    EXPECT_GE(times.size(), 2u) << run.output;
    for (std::size_t i = 1; i < times.size(); ++i)
        EXPECT_GE(times[i] - times[i - 1], 20.0) << "interstitials at " << times[i - 1] << " and " << times[i];

    ProgramRun events = RunRagdoll("--events --data-dir " + (dir.Path() / "data").string());
    const std::string& ev = events.output;
    EXPECT_TRUE(Has(ev, "analytics paid_ad_interstitial placement_id=30")) << ev;
    EXPECT_TRUE(Has(ev, "analytics ad_impression ad_platform=AppLovin ad_source=TestNetwork "
                        "ad_unit_name=test-interstitial-unit ad_format=Interstitial value=0.012 currency=USD"))
        << ev;
    EXPECT_TRUE(Has(ev, "attribution show_ad ad_unit_id=301 af_content_type=max_revenue af_currency=USD")) << ev;
    EXPECT_TRUE(Has(ev, "analytics paid_ad_banner placement_id=101 ad_unit_id=test-banner-unit")) << ev;
    EXPECT_TRUE(Has(ev, "attribution show_ad ad_unit_id=101")) << ev;
}

TEST(AutoplayE2E, ARunWithoutInputWinsNoLevel) {
    TempDir dir("ragdoll-autoplay-idle");
    ProgramRun run = RunRagdoll("--headless --online --level 1 --seconds 30 --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(Has(run.output, "Trigger win game")) << run.output;
    ProgramRun prefs = RunRagdoll("--prefs --data-dir " + dir.Path().string());
    EXPECT_TRUE(Has(prefs.output, R"(USER_DATA_LEVEL={"LevelIndex":1,)")) << prefs.output;
    ProgramRun events = RunRagdoll("--events --data-dir " + dir.Path().string());
    EXPECT_TRUE(Has(events.output, "Gameplay_Start stage_id=1")) << "level 1 was played\n" << events.output;
    EXPECT_FALSE(Has(events.output, "Gameplay_Complete_Stage")) << events.output;
}

} // namespace
