// Bad input never stops the game or loses progress: numbers past their type, wrong types and
// nesting bombs at every JSON entry point; read-only data folders; newer files; the inspection flags.
#include "support/Program.h"

#include "Tessarine/Firebase/CacheRemoteConfig.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

using namespace testsupport;
using namespace platform;
namespace fs = std::filesystem;
using Tessarine::FirebaseManagerNS::CacheRemoteConfig;
using VarkoGames::UserSaveData::UserDataLevelManager;

// Reads the whole file unchanged in binary mode. A file that cannot be opened gives an empty
// string, not an error.
std::string FileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content, and the stream is closed on return so that a program started next
// sees all of it. Writing to a symbolic link would change the file it points to.
void PutFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Balanced brackets nested to the given depth, so Bomb(2) is [[]]. The text is valid JSON and can
// be refused only for its depth.
std::string Bomb(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The shipped assets, with LevelStage_1 replaced: links to everything else.
void OverlayAssets(const fs::path& root, const std::string& levelOne) {
    const fs::path assets = RAGDOLL_ASSET_DIR;
    // Resources and LevelData are real folders because one entry below them differs. Everything
    // beside them can be a link.
    fs::create_directories(root / "Resources" / "LevelData");
    for (auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "Resources") fs::create_directory_symlink(e.path(), root / e.path().filename());
    for (auto& e : fs::directory_iterator(assets / "Resources"))
        if (e.path().filename() != "LevelData") fs::create_symlink(e.path(), root / "Resources" / e.path().filename());
    for (auto& e : fs::directory_iterator(assets / "Resources" / "LevelData"))
        if (e.path().filename() != "LevelStage_1.json")
            fs::create_symlink(e.path(), root / "Resources" / "LevelData" / e.path().filename());
    // This name was skipped when linking, so the write creates a new file in the overlay and
    // leaves the shipped template alone.
    PutFile(root / "Resources" / "LevelData" / "LevelStage_1.json", levelOne);
}

// One kind of bad value, as it would appear in each entry point, and what the error says.
struct BadValueCase {
    const char* name;
    std::string record;   // saved progress under USER_DATA_LEVEL
    std::string cache;    // cached remote configuration under REMOTE_CONFIG_CACHE
    std::string settings; // --config file
    std::string level;    // level template
    // Parts of the expected messages. The cache has no entry here because its test looks for one
    // fixed message whatever the bad value was.
    std::string recordSays, settingsSays, levelSays;
};

std::vector<BadValueCase> BadValueCases() {
    // 100000 levels is far beyond the limit of 128 named in the errors, and deep enough to
    // threaten the stack of a parser that recurses without a limit.
    const std::string bomb = Bomb(100000);
    // Each row puts the same kind of fault into all four documents. The number 4294967297 is 2^32
    // + 1, which cut down to 32 bits would become 1, a perfectly valid level, so only a range
    // check can reveal it. In the wrong-type row the record holds the string "7", which must not
    // be converted quietly.
    return {
        {"1e400", R"({"LevelIndex":7,"NumFreeHint":1e400})", R"({"configData":{"k":{"Key":"k","Data":1e400}}})",
         R"({"remote_config_url":"","firebase_available":1e400})",
         R"({"name":"Level","transform":{"position":[1e400,0,0]}})", "number overflow parsing '1e400'",
         "number overflow parsing '1e400'", "number overflow parsing '1e400'"},
        {"-1e400", R"({"LevelIndex":-1e400})", R"({"configData":-1e400})",
         R"({"firebase_available":-1e400})", R"({"name":"Level","transform":{"scale":[1,-1e400,1]}})",
         "number overflow parsing '-1e400'", "number overflow parsing '-1e400'", "number overflow parsing '-1e400'"},
        {"2^32+1", R"({"LevelIndex":4294967297,"NumFreeHint":1})", R"({"configData":{"k":{"Key":4294967297}}})",
         R"({"remote_config_url":4294967297})", R"({"name":"Level","layer":4294967297})",
         "LevelIndex: integer out of range", "remote_config_url: expected a string",
         "/layer: expected a layer name or a number from 0 to 31"},
        {"wrong type", R"({"LevelIndex":"7"})", R"({"configData":[]})", R"({"test_ad_network":"yes"})",
         R"({"name":5})", "LevelIndex: expected an integer", "test_ad_network: expected an object",
         "/name: expected a string"},
        {"nesting bomb", R"({"LevelIndex":7,"x":)" + bomb + "}", R"({"configData":)" + bomb + "}",
         R"({"test_ad_network":)" + bomb + "}", R"({"name":"Level","children":)" + bomb + "}",
         "nested deeper than 128 levels", "nested deeper than 128 levels", "nested deeper than 128 levels"},
    };
}

// Saved progress and the cache are tested inside this process, while the settings file and the
// level template are tested by running the program, because exit code and printed output are part
// of what is promised.
TEST(BadInput, EveryJsonEntryPointRefusesTheValueWithItsErrorAndRecovers) {
    TempDir tmp("ragdoll-bad");
    for (const auto& c : BadValueCases()) {
        SCOPED_TRACE(c.name);
        {
            // The harness lives in its own block, so the engine is shut down before the program is
            // started for the later steps.
            Harness h;
            // Saved progress: kept under _CORRUPT, defaults in play, the reason logged.
            UserDataLevelManager::ResetInstance();
            // Stored after the instance was reset, so the next Instance() call has to read this
            // text instead of returning data loaded earlier.
            PlayerPrefs::SetString("USER_DATA_LEVEL", c.record);
            EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 1);
            // The unreadable text is kept byte for byte under a second key before defaults take
            // its place, so the player's old record is not lost.
            EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL_CORRUPT"), c.record);
            EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":1,"NumFreeHint":1})");
            EXPECT_TRUE(h.Log().ContainsSubstring("USER_DATA_LEVEL cannot be read (" + c.recordSays));
            // Drops the defaults now in memory, so they do not carry over into the next case.
            UserDataLevelManager::ResetInstance();

            // The remote-configuration cache is only a cache: logged, and the defaults serve.
            CacheRemoteConfig::ResetRunState();
            PlayerPrefs::SetString(CacheRemoteConfig::PREF_KEY, c.cache);
            EXPECT_EQ(CacheRemoteConfig::GetConfig("k"), nullptr);
            EXPECT_TRUE(h.Log().ContainsSubstring("the cached remote configuration cannot be read"));
            CacheRemoteConfig::Save();
            // After a save the stored cache must no longer contain the bad number. The search text
            // also matches -1e400, so it covers the first two rows.
            EXPECT_EQ(PlayerPrefs::GetString(CacheRemoteConfig::PREF_KEY).find("1e400"), std::string::npos);
            CacheRemoteConfig::ResetRunState();
        }

        // The settings file: exit 2 with one line naming the file and the reason.
        const fs::path settings = tmp.Path() / "settings.json";
        PutFile(settings, c.settings);
        ProgramRun s = RunRagdoll("--headless --frames 1 --config " + settings.string() + " --data-dir " +
                                  (tmp.Path() / "data").string());
        EXPECT_EQ(s.exitCode, 2) << s.output;
        // The output may be a single line even for the nesting bomb, so the error must not repeat
        // the input.
        EXPECT_EQ(Lines(s.output), 1u) << s.output;
        EXPECT_TRUE(Has(s.output, settings.string()) && Has(s.output, c.settingsSays)) << s.output;

        // A level template: the error is logged and the game plays on to its last frame.
        const fs::path assets = tmp.Path() / (std::string("assets-") + c.name);
        OverlayAssets(assets, c.level);
        // The template is loaded by actually entering level 1. Exit code 0 shows that the
        // remaining frames were played in spite of the error.
        ProgramRun l = RunRagdoll("--headless --scene GamePlay --level 1 --frames 30 --data-dir " +
                                      (tmp.Path() / "data").string(),
                                  "RAGDOLL_ASSETS='" + assets.string() + "' ");
        EXPECT_EQ(l.exitCode, 0) << l.output;
        EXPECT_TRUE(Has(l.output, "Resources/LevelData/LevelStage_1.json: ") && Has(l.output, c.levelSays))
            << l.output.substr(0, 2000);
    }
}

TEST(BadInput, SettingsFileErrorsStayOneLineForHugeFilesAndOddKeys) {
    TempDir tmp("ragdoll-big");
    // /dev/zero has no end, so a program that read the whole file before checking its size would
    // never finish. The limit has to apply while reading.
    ProgramRun r = RunRagdoll("--headless --frames 1 --config /dev/zero --data-dir " + tmp.Path().string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(Lines(r.output), 1u) << r.output;
    EXPECT_TRUE(Has(r.output, "/dev/zero: larger than 1024 KiB")) << r.output;

    // A key with a line break in it is shown escaped: still one line.
    const fs::path settings = tmp.Path() / "settings.json";
    // The raw string contains a backslash followed by n, which JSON decodes to a real line break
    // inside the key. The message has to escape it again to stay on one line.
    PutFile(settings, R"({"a\nb": 1})");
    ProgramRun k = RunRagdoll("--headless --frames 1 --config " + settings.string() + " --data-dir " + tmp.Path().string());
    EXPECT_EQ(k.exitCode, 2);
    EXPECT_EQ(Lines(k.output), 1u) << k.output;
    EXPECT_TRUE(Has(k.output, R"(unknown key 'a\nb')")) << k.output;
}

TEST(BadInput, TheLargestLevelNumberIsWonAndStaysTheLargest) {
    TempDir tmp("ragdoll-max");
    const std::string data = " --data-dir " + tmp.Path().string();
    // 2147483647 is the largest 32-bit signed integer. Winning normally leads to the next level,
    // and adding 1 here would overflow, so the saved index has to stay where it is.
    ProgramRun r = RunRagdoll("--headless --autoplay --levels 2147483647-2147483647" + data);
    // Shows the last 2000 characters. The length is compared first because subtracting from a
    // shorter size would wrap round to a huge unsigned number.
    EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
    EXPECT_TRUE(Has(r.output, "level 2147483647 template 7: won")) << r.output.substr(0, 2000);
    ProgramRun p = RunRagdoll("--prefs" + data);
    EXPECT_TRUE(Has(p.output, R"(USER_DATA_LEVEL={"LevelIndex":2147483647,)")) << p.output;
}

// File modes mean nothing to root, so as root the program runs as "nobody".
class ReadOnlyFolder : public ::testing::Test {
protected:
    // Leaves an empty, writable data folder that belongs to the user the program will run as. The
    // folder is made read-only later, after a first run has filled it.
    void SetUp() override {
        data = tmp.Path() / "data";
        fs::create_directories(data);
        if (geteuid() == 0) {
            // The other user must be able to pass through the parent folder to reach the data, so
            // it gets read and search permission but not write.
            fs::permissions(tmp.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                            fs::perms::others_read | fs::perms::others_exec);
            ASSERT_EQ(chown(data.c_str(), 65534, 65534), 0);
            as = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
        }
    }
    // Gives the owner write permission again, without which the files inside could not be deleted
    // when the temporary folder is cleaned up.
    void TearDown() override { fs::permissions(data, fs::perms::owner_all); }
    ProgramRun Run(const std::string& args) { return RunRagdoll(args + " --data-dir " + data.string(), as); }
    void MakeReadOnly() {
        // Removes write permission for everyone and keeps read and search, so existing files can
        // be opened but none created, renamed or deleted.
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    }

    TempDir tmp{"ragdoll-ro"};
    fs::path data;
    // Command prefix that switches user, set in SetUp when running as root and empty otherwise.
    std::string as;
};

TEST_F(ReadOnlyFolder, TheSavedLevelIsPlayedAndSaidOnceThatSavesStayInMemory) {
    // The first run happens while the folder is still writable. It leaves both the saved level 7
    // and the events that are read back further down.
    ASSERT_EQ(Run("--headless --level 7 --frames 200").exitCode, 0);
    // A kill during play leaves the newest saves in the -wal file; without its -shm a read-only
    // folder can only open the file as immutable.
    fs::remove(data / "prefs.db-shm");
    const std::string before = FileBytes(data / "prefs.db");
    MakeReadOnly();

    ProgramRun r = Run("--headless --scene GamePlay --frames 60");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Load Level 7")) << r.output.substr(0, 3000);
    // Counted, not just searched for: with 60 frames and several possible saves, one warning per
    // failed write would flood the output.
    EXPECT_EQ(Count(r.output, "prefs.db cannot be written"), 1u) << r.output.substr(0, 3000);

    // The inspection flags have to read from the same unwritable folder, and they must find the
    // level from the first run.
    ProgramRun p = Run("--prefs");
    EXPECT_EQ(p.exitCode, 0) << p.output;
    EXPECT_TRUE(Has(p.output, R"(USER_DATA_LEVEL={"LevelIndex":7,)")) << p.output;
    ProgramRun e = Run("--events");
    EXPECT_EQ(e.exitCode, 0) << e.output;
    EXPECT_TRUE(Has(e.output, "Gameplay_Start stage_id=7")) << "the first run's events are read: " << e.output;
    // Compared with the bytes taken before the folder was locked, so neither playing nor
    // inspecting has altered the database file.
    EXPECT_EQ(FileBytes(data / "prefs.db"), before);
}

TEST(BadInput, NewerSchemaIsPlayedFromAndLeftUntouched) {
    TempDir tmp("ragdoll-newer");
    const std::string data = " --data-dir " + tmp.Path().string();
    ASSERT_EQ(RunRagdoll("--headless --level 7 --frames 5" + data).exitCode, 0);
    // user_version sits in the header at offset 60, big-endian.
    const fs::path file = tmp.Path() / "prefs.db";
    std::string bytes = FileBytes(file);
    // The field takes bytes 60 to 63 with the highest first, so byte 63 is the lowest. Setting it
    // to 2 makes the version 2, provided the three bytes before it are zero.
    bytes[63] = 2;
    PutFile(file, bytes);

    ProgramRun r = RunRagdoll("--headless --scene GamePlay --frames 30" + data);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Load Level 7")) << r.output.substr(0, 3000);
    EXPECT_TRUE(Has(r.output, "written by a newer version of the game (schema version 2")) << r.output.substr(0, 3000);
    // The file must be identical after the run, because rewriting it in the older layout could
    // destroy data the newer game needs.
    EXPECT_EQ(FileBytes(file), bytes);
    // A newer file is not a damaged one, so no copy with "corrupt" in its name may have been put
    // aside.
    for (auto& e : fs::directory_iterator(tmp.Path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    ProgramRun p = RunRagdoll("--prefs" + data);
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_TRUE(Has(p.output, R"(USER_DATA_LEVEL={"LevelIndex":7,)")) << p.output;
}

TEST(BadInput, AFullDiskKeepsTheLastGoodSaveAndSaysSo) {
    TempDir tmp("ragdoll-full");
    const std::string data = " --data-dir " + tmp.Path().string();
    // The single quotes keep the shell from interpreting the JSON. This small save fits under the
    // limit set below and is the one that has to survive.
    ASSERT_EQ(RunRagdoll(R"(--set-pref USER_DATA_LEVEL='{"LevelIndex":9,"NumFreeHint":1}')" + data).exitCode, 0);
    // A file-size limit makes every write past 32 KiB fail as a full disk would.
    ProgramRun r = RunRagdoll("--set-pref big=" + std::string(120000, 'x') + data, "trap '' XFSZ; ulimit -f 64; ");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "prefs.db failed (")) << r.output;
    ProgramRun p = RunRagdoll("--prefs" + data);
    EXPECT_EQ(p.exitCode, 0);
    // The whole output is compared, so the failed key must be absent and the earlier record
    // complete.
    EXPECT_EQ(p.output, "USER_DATA_LEVEL={\"LevelIndex\":9,\"NumFreeHint\":1}\n");
}

TEST(BadInput, InspectionFlagsChangeNothingAndFailWithOneLine) {
    TempDir tmp("ragdoll-inspect");
    // A path that does not exist. Inspecting it is not an error: the output is empty, the exit
    // code is 0 and the folder must still be missing afterwards.
    const fs::path missing = tmp.Path() / "none";
    for (const char* flag : {"--prefs", "--events"}) {
        ProgramRun r = RunRagdoll(std::string(flag) + " --data-dir " + missing.string());
        EXPECT_EQ(r.exitCode, 0) << flag << r.output;
        EXPECT_EQ(r.output, "") << flag;
    }
    EXPECT_FALSE(fs::exists(missing)) << "inspection created the data folder";

    // Filler that is not a database. Unlike a missing file this is an error, reported on one line
    // that starts with the program name and the flag.
    const std::string garbage(5000, '\x5a');
    PutFile(tmp.Path() / "prefs.db", garbage);
    PutFile(tmp.Path() / "events.db", garbage);
    for (const char* flag : {"--prefs", "--events"}) {
        ProgramRun r = RunRagdoll(std::string(flag) + " --data-dir " + tmp.Path().string());
        EXPECT_EQ(r.exitCode, 1) << flag << r.output;
        EXPECT_EQ(Lines(r.output), 1u) << flag << r.output;
        EXPECT_TRUE(Has(r.output, std::string("ragdoll: ") + flag + ": ")) << r.output;
    }
    // During play an unreadable store might be replaced, but inspection must leave the bytes
    // exactly as they were found.
    EXPECT_EQ(FileBytes(tmp.Path() / "prefs.db"), garbage);
    EXPECT_EQ(FileBytes(tmp.Path() / "events.db"), garbage);
    // Just the two files written above may remain, so inspection has left no journal, backup or
    // other side file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 2);
}

} // namespace
