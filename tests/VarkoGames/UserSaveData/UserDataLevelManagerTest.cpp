/*
 * Exercises the saved player record, a small JSON text in PlayerPrefs, through the singleton that
 * loads it on first access and writes it back when it changes. Tests plant a text under the key
 * before that first access, then compare both the getters and the stored text. The instance is
 * reset around each test, since a loaded one would carry its values into the next.
 */
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

namespace {

class UserData : public ::testing::Test {
protected:
    void SetUp() override { UserDataLevelManager::ResetInstance(); }
    void TearDown() override { UserDataLevelManager::ResetInstance(); }
    // A second load from the file, as the next app start would do.
    void Restart() {
        // Closing and reopening the same file makes later reads come from disk. The reset comes
        // last, so the next access builds its instance from the reopened store; references taken
        // from Instance() earlier must not be used after this.
        PlayerPrefs::Close();
        PlayerPrefs::Open(h.DataDir() / "prefs.db");
        UserDataLevelManager::ResetInstance();
    }
    Harness h;
};

TEST_F(UserData, FirstAccessStoresTheDefaultRecord) {
    EXPECT_FALSE(PlayerPrefs::HasKey("USER_DATA_LEVEL"));
    EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":1,"NumFreeHint":1})");
}

TEST_F(UserData, ProgressAndHintsSurviveARestartWithoutWrapping) {
    auto& m = UserDataLevelManager::Instance();
    m.SetLevelIndex(40);
    m.CompleteLevel();
    EXPECT_EQ(m.IsFreeHint(), 1);
    EXPECT_TRUE(h.Log().Contains("IsFreeHint True", LogType::Log));
    // IsFreeHint gives a number, not a flag: the default 1 goes down to 0 here.
    m.UpdateFreeHint();
    EXPECT_EQ(m.IsFreeHint(), 0);
    Restart();
    EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 41);
    EXPECT_EQ(UserDataLevelManager::Instance().IsFreeHint(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":41,"NumFreeHint":0})");
}

TEST_F(UserData, AbsentMembersKeepDefaultsAndUnknownOnesAreSkipped) {
    // One text covers both cases: NumFreeHint is absent and stays 1, and Extra has no member to go
    // to.
    PlayerPrefs::SetString("USER_DATA_LEVEL", R"({"LevelIndex":7,"Extra":true})");
    EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 7);
    EXPECT_EQ(UserDataLevelManager::Instance().IsFreeHint(), 1);
}

TEST_F(UserData, BrokenRecordIsKeptAsideAndPlayStartsFromDefaults) {
    // The text has a word where a number belongs and lacks its closing brace.
    PlayerPrefs::SetString("USER_DATA_LEVEL", R"({"LevelIndex":"seven")");
    PlayerPrefs::Save();
    EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 1);
    EXPECT_TRUE(h.Log().ContainsSubstring("USER_DATA_LEVEL cannot be read"));
    // The unreadable text is kept whole under a second key while the defaults take over the main
    // one.
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL_CORRUPT"), R"({"LevelIndex":"seven")");
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":1,"NumFreeHint":1})");
    UserDataLevelManager::Instance().CompleteLevel();
    Restart();
    EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 2);
    // Later saves and a restart must leave the kept copy as it was.
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL_CORRUPT"), R"({"LevelIndex":"seven")");
}

TEST_F(UserData, SavedLevelsBelowOneAreBrokenRecordsAndTheLargestStaysPut) {
    for (const char* text : {R"({"LevelIndex":0})", R"({"LevelIndex":-5,"NumFreeHint":0})"}) {
        SCOPED_TRACE(text);
        // An instance that has already loaded would not read the planted text, so the reset comes
        // first.
        UserDataLevelManager::ResetInstance();
        PlayerPrefs::SetString("USER_DATA_LEVEL", text);
        EXPECT_EQ(UserDataLevelManager::Instance().GetIndexLevel(), 1);
        EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL_CORRUPT"), text);
        EXPECT_TRUE(h.Log().ContainsSubstring("LevelIndex: expected a level of 1 or more"));
    }
    UserDataLevelManager::ResetInstance();
    PlayerPrefs::SetString("USER_DATA_LEVEL", R"({"LevelIndex":2147483647,"NumFreeHint":0})");
    auto& m = UserDataLevelManager::Instance();
    EXPECT_EQ(m.GetIndexLevel(), 2147483647);
    // This is the largest 32-bit int. Adding one would overflow, which is undefined for signed
    // numbers, so completing the level must leave the index where it is.
    m.CompleteLevel();
    EXPECT_EQ(m.GetIndexLevel(), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":2147483647,"NumFreeHint":0})");
}

TEST_F(UserData, MissingLevelTemplateIsEmpty) {
    // Callers have to expect null for a level number that has no template.
    EXPECT_EQ(UserDataLevelManager::Instance().LoadLevel(9999), nullptr);
}

} // namespace
