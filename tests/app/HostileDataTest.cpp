// The program against a failing device and hostile files: kills in play, two games on one data
// folder, FIFOs and devices in the data folder, a full disk, damaged or missing assets. Each case
// ends with one clear line and no hang. The loops run a few rounds here; scripts/hostile-loops
// runs the full counts.
#include "support/Program.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Makes a path one word for the shell, whatever spaces it holds. The path itself must contain no
// single quote, which would end the quoting early.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// What --prefs prints for `key`, without its type ("" when absent).
std::string Pref(const fs::path& data, const std::string& key) {
    // A separate run of the program reads the folder, so the value is what reached the disk and
    // not what some game still holds in memory.
    ProgramRun r = RunRagdoll("--prefs --data-dir " + Quote(data));
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        // rfind with position 0 is a starts-with test. The "=" is part of it, so a key that is
        // merely the beginning of a longer one does not match.
        if (line.rfind(key + "=", 0) != 0) continue;
        std::string value = line.substr(key.size() + 1);
        // Only the leading type is cut: "int:2" gives "2", and "str:int:7" gives "int:7".
        for (const char* type : {"int:", "float:", "str:"})
            if (value.rfind(type, 0) == 0) return value.substr(std::string(type).size());
        return value;
    }
    return "";
}

std::string ReadText(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, so a caller sees a failed text check
    // rather than an exception.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs a shell script with $B the program and $D the data folder; its output.
ProgramRun Shell(const std::string& script, const fs::path& data) {
    // The program's own command line becomes a no-op after the script.
    return RunRagdoll("", "D=" + Quote(data) + " B=" + RAGDOLL_BINARY + "; { " + script + "; } 2>&1; : ");
}

// A copy of the game's assets to damage.
fs::path CopyAssets(const fs::path& to) {
    // Throws when the copy fails, which ends the test before it can run on half a set of assets.
    fs::copy(RAGDOLL_ASSET_DIR, to, fs::copy_options::recursive);
    return to;
}

TEST(HostileData, EveryStartIsCountedThoughEachRunIsKilledInPlay) {
    TempDir tmp("ragdoll-kill");
    const fs::path data = tmp.Path() / "data";
    // Both rounds share one data folder, so the second must read 2: the first start was saved
    // although its process never got to quit. The script polls the output up to 600 times at 0.05
    // seconds, about 30 seconds, for the level to load.
    for (int i = 1; i <= 2; ++i) {
        // SIGKILL one second after the level starts: no orderly quit saves anything.
        ProgramRun r = Shell("$B --headless --realtime --data-dir \"$D\" >\"$D.out\" 2>&1 & p=$!; n=0; "
                             "until grep -q 'Load Level' \"$D.out\" 2>/dev/null || [ $n -ge 600 ]; do "
                             "sleep 0.05; n=$((n+1)); done; sleep 1; kill -9 $p; wait $p; echo \"status $?\"",
                             data);
        // The shell reports death by a signal as 128 plus its number, so 137 is SIGKILL (9). Any
        // other status means the game had already ended by itself and the round proves nothing.
        ASSERT_TRUE(Has(r.output, "status 137")) << r.output << ReadText(data.string() + ".out");
        EXPECT_EQ(Pref(data, "OPEN_COUNT"), std::to_string(i));
        EXPECT_EQ(Pref(data, "SESSION_COUNT"), std::to_string(i));
    }
}

TEST(HostileData, TwoGamesOnOneDataFolderOneSaysSoAndNoCountIsLost) {
    TempDir tmp("ragdoll-two");
    const fs::path data = tmp.Path() / "data";
    // Which of the two games gets the folder is a matter of timing, so the checks accept either as
    // the winner. Several rounds give the race more chances to go wrong.
    for (int i = 1; i <= 3; ++i) {
        ProgramRun r =
            Shell("$B --headless --frames 300 --data-dir \"$D\" >\"$D.1\" 2>&1 & a=$!; "
                  "$B --headless --frames 300 --data-dir \"$D\" >\"$D.2\" 2>&1 & b=$!; "
                  "wait $a; echo \"first-game $?\"; wait $b; echo \"second-game $?\"; cat \"$D.1\" \"$D.2\"",
                  data);
        const bool aRan = Has(r.output, "first-game 0"), bRan = Has(r.output, "second-game 0");
        // Unequal flags mean exactly one game ran to the end. The next check asks that the other
        // exited with 1, which tells a refusal from a crash.
        EXPECT_NE(aRan, bRan) << r.output.substr(0, 2000);
        EXPECT_TRUE(Has(r.output, "first-game 1") || Has(r.output, "second-game 1"))
            << r.output.substr(0, 2000);
        EXPECT_EQ(Count(r.output, "is in use by another running game"), 1u);
        // Two starts in a round add one, not two: after round 3 the counts are 3, since the
        // refused game must leave them alone.
        EXPECT_EQ(Pref(data, "OPEN_COUNT"), std::to_string(i));
        EXPECT_EQ(Pref(data, "SESSION_COUNT"), std::to_string(i));
    }
    // Inspection still reads while a game runs.
    ProgramRun r =
        Shell("$B --headless --realtime --seconds 3 --data-dir \"$D\" >/dev/null 2>&1 & p=$!; sleep 1.5; "
              "$B --prefs --data-dir \"$D\" | grep -c OPEN_COUNT; $B --events --data-dir \"$D\" | wc -l; "
              "$B --set-pref x=1 --data-dir \"$D\"; echo \"set $?\"; wait $p",
              data);
    // grep -c prints the number of matching lines, so a leading "1" means the key was listed once
    // while the game was still running; it runs for 3 seconds and is inspected after 1.5.
    EXPECT_TRUE(r.output.rfind("1\n", 0) == 0) << r.output;
    EXPECT_TRUE(Has(r.output, "is in use by another running game\nset 1")) << r.output;
    EXPECT_EQ(Pref(data, "x"), "") << "--set-pref waits for no running game";
}

// The game times of the interstitials a run showed, in order.
std::vector<std::string> InterstitialLines(const std::string& output) {
    std::vector<std::string> times;
    std::istringstream lines(output);
    // The times stay text, as they are only compared with those of another run or checked for
    // being there at all.
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("Interstitial shown at game time ", 0) == 0) times.push_back(line.substr(31));
    return times;
}

TEST(HostileData, HostileRemoteDocumentsLeaveEveryLevelWinnableAndTheDefaultsInForce) {
    TempDir tmp("ragdoll-remote");
    std::string many = R"({"entries": {)";
    // Fills the document to just under 1 MiB, roughly 70,000 keys. The loop stops 64 bytes short,
    // which leaves room for the last small key and the closing ad_time_out entry. That entry also
    // follows the final comma, so the JSON stays valid.
    for (int i = 0; many.size() < (1u << 20) - 64; ++i)
        many += "\"k" + std::to_string(i) + "\": \"1\", ";
    many += R"("ad_time_out": "7"}})";
    struct Case {
        const char* name;
        std::string document;
        const char* says;  // a line the run logs, or null
        bool fills = true; // false: no ad ever fills, so a show waits its whole load time-out
    };
    // The three bad time-outs run with no ad filling, so that shows really wait for the time-out
    // in force. If the huge value were accepted, the wait would outlast the run's own limit. The
    // order matters too: "defaults" has to come before "no entries", which is compared with it.
    const Case cases[] = {
        {"shipped", ReadText(fs::path(RAGDOLL_ASSET_DIR) / "config/remote_config.json"), nullptr},
        // The code's own tuning values, written out: what a document without keys must pace like.
        {"defaults",
         ReadText(fs::path(RAGDOLL_SOURCE_DIR) / "tests/fixtures/config/remote_config_frequent_ads.json"),
         nullptr},
        {"huge time-out", R"({"entries": {"ad_time_out": "2147483647"}})",
         "ad_time_out '2147483647' is not a whole number", false},
        {"negative time-out", R"({"entries": {"ad_time_out": "-5"}})",
         "ad_time_out '-5' is not a whole number", false},
        {"time-out not a number", R"({"entries": {"ad_time_out": "NaN"}})",
         "ad_time_out 'NaN' is not a whole number", false},
        {"no entries", R"({"entries": {}})", nullptr},
        {"100 k keys", many, nullptr},
    };
    std::vector<std::string> shippedPacing, defaultPacing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path doc = tmp.Path() / "remote.json", settings = tmp.Path() / "settings.json";
        // Each stream is a temporary that is closed at the end of its statement, so both files are
        // complete on disk before the program starts.
        std::ofstream(doc, std::ios::binary) << c.document;
        std::ofstream(settings) << R"({"remote_config_url": "file://)" << doc.string()
                                << R"(", "test_ad_network": {"fill_rate": )" << (c.fills ? 1 : 0) << "}}";
        // The loop takes each case by reference, so its address minus the start of the array is
        // its index. A folder for each case keeps preferences and any stored configuration of one
        // document away from the next.
        const fs::path data = tmp.Path() / (std::string("data-") + std::to_string(&c - cases));
        // A run that hangs is stopped after 300 seconds by timeout, which then exits with a code
        // other than 0 and fails the check below.
        ProgramRun r = RunRagdoll("--headless --online --autoplay --levels 1-4 --config " + Quote(settings) +
                                      " --data-dir " + Quote(data),
                                  "timeout 300 ");
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        EXPECT_EQ(Count(r.output, ": won in "), 4u);
        if (c.says) {
            EXPECT_TRUE(Has(r.output, c.says));
        }
        const auto pacing = InterstitialLines(r.output);
        if (std::string(c.name) == "shipped") {
            shippedPacing = pacing;
        } else if (std::string(c.name) == "defaults") {
            defaultPacing = pacing;
        } else if (std::string(c.name) == "no entries") {
            EXPECT_EQ(pacing, defaultPacing) << "a document without keys paces ads as the defaults do";
        }
    }
    // Guards the comparison above: two empty lists would be equal without a single ad having been
    // shown.
    EXPECT_FALSE(shippedPacing.empty()) << "the shipped document shows interstitials in levels 1-4";
    EXPECT_FALSE(defaultPacing.empty());
}

TEST(HostileData, FifosAndDevicesInTheDataFolderAreRefusedWithOneLine) {
    struct Case {
        const char* file;
        bool fifo; // else a link to /dev/zero
        const char* says;
    };
    const Case cases[] = {
        {"remote_config.json", true, "remote_config.json: is not a regular file; it is left unread"},
        {"remote_config.json", false, "remote_config.json: is not a regular file; it is left unread"},
        {"installation_id", true, "installation_id: is not a regular file; it is left unread"},
        {"prefs.db", true, "prefs.db (not a regular file); preferences are kept in memory only"},
        {"prefs.db", false, "prefs.db (not a regular file); preferences are kept in memory only"},
    };
    // Both kinds of file would stall a plain read: opening a FIFO for reading blocks until a
    // writer comes, and /dev/zero never reaches an end. The 60 second timeout turns such a stall
    // into a failed exit code.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.fifo ? " fifo" : " /dev/zero"));
        TempDir tmp("ragdoll-fifo");
        const fs::path at = tmp.Path() / c.file;
        if (c.fifo)
            ASSERT_EQ(mkfifo(at.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", at);
        ProgramRun r = RunRagdoll("--headless --frames 30 --data-dir " + Quote(tmp.Path()), "timeout 60 ");
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
        // Exactly one line, so the refusal is neither silent nor repeated by each later access.
        EXPECT_EQ(Count(r.output, c.says), 1u) << r.output.substr(0, 2000);
    }
}

TEST(HostileData, AScreenshotThatCannotBeWrittenFullyExitsOneWithOneLine) {
    TempDir tmp("ragdoll-shot");
    // On Linux, /dev/full opens normally and fails each write with "No space left on device",
    // which gives a full disk without filling one.
    ProgramRun r = RunRagdoll("--headless --frames 2 --screenshot /dev/full --data-dir " + Quote(tmp.Path()));
    EXPECT_EQ(r.exitCode, 1) << r.output.substr(0, 2000);
    EXPECT_TRUE(
        Has(r.output, "ragdoll: --screenshot: cannot write all of '/dev/full': No space left on device\n"))
        << r.output.substr(0, 2000);
}

TEST(HostileData, APreferenceKeyWithALineBreakIsListedOnOneLine) {
    TempDir tmp("ragdoll-prefkey");
    // The shell's printf turns the escaped n into a real line break inside the argument. Printed
    // raw, the listing would have a second line, FORGED=1=v, that looks like a preference of its
    // own; the listing must show a backslash and an n instead.
    ProgramRun set = Shell("$B --set-pref \"$(printf 'k\\nFORGED=1')=v\" --data-dir \"$D\"", tmp.Path());
    ASSERT_EQ(set.exitCode, 0) << set.output;
    EXPECT_EQ(RunRagdoll("--prefs --data-dir " + Quote(tmp.Path())).output, "k\\nFORGED=1=v\n");
}

TEST(HostileData, AResetOfProgressIsInTheDayLog) {
    TempDir tmp("ragdoll-reset");
    // 5000 letters are no database, so the program has to set the file aside and start with fresh
    // preferences, and still exit with 0.
    std::ofstream(tmp.Path() / "prefs.db") << std::string(5000, 'Z');
    ProgramRun r = RunRagdoll("--headless --frames 2 --data-dir " + Quote(tmp.Path()));
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    std::string logs;
    // Every file whose name starts with log_ is joined, so the test need not know the rest of the
    // name. The expected text likewise stops at "corrupt-", whatever ending follows it.
    for (auto& e : fs::directory_iterator(tmp.Path()))
        if (e.path().filename().string().rfind("log_", 0) == 0) logs += ReadText(e.path());
    EXPECT_TRUE(Has(logs, "moved it to " + (tmp.Path() / "prefs.db.corrupt-").string()))
        << logs.substr(0, 2000);
}

TEST(HostileData, DamagedOrMissingAssetsAreOneErrorAndTheGameGoesOn) {
    struct Case {
        const char* name;
        const char* file; // below the asset folder
        bool truncate;    // else removed
        const char* says;
    };
    const Case cases[] = {
        {"truncated font", "Fonts/DejaVuSans.ttf", true, "is damaged or not a font; trying the next one"},
        {"no ads asset", "Resources/VarkoAdsManager.json", false, "VarkoAdsManager"},
        {"no break sound", "Resources/Audio/Break.ogg", false, "Audio/Break"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp("ragdoll-asset");
        // A fresh copy for each case keeps the shipped assets whole and stops one case's damage
        // from adding to the next.
        const fs::path assets = CopyAssets(tmp.Path() / "assets");
        const fs::path file = assets / c.file;
        // The first 3000 bytes of the system's DejaVu font begin like a real font and then break
        // off. The folder is created first because the copied assets need not have one.
        if (c.truncate) {
            fs::create_directories(file.parent_path());
            const std::string font = ReadText("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
            std::ofstream(file, std::ios::binary) << font.substr(0, 3000);
        } else {
            // remove returns false when there was nothing to remove, so an asset that has been
            // renamed fails here instead of letting the case pass on undamaged assets.
            ASSERT_TRUE(fs::remove(file));
        }
        ProgramRun r =
            RunRagdoll("--headless --online --autoplay --levels 1-2 --data-dir " + Quote(tmp.Path() / "data"),
                       "RAGDOLL_ASSETS=" + Quote(assets) + " timeout 120 ");
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
        EXPECT_TRUE(Has(r.output, c.says)) << r.output.substr(0, 3000);
        // Reaching the end with code 0 is not enough: level 2 must appear once, which shows that
        // play went on past the damage.
        EXPECT_EQ(Count(r.output, "level 2 "), 1u) << "both levels were played";
    }
}

} // namespace
