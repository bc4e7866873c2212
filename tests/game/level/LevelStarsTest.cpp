// The best stars per level number, under their own preference key, across app starts.
#include "game/level/LevelStars.h"

#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

namespace {

// Checks the star record through its public calls and through the raw JSON text left in
// PlayerPrefs, so both the returned values and the stored form are pinned. The progress singleton
// outlives a single test, so it is reset on both sides of each one, and a restart is imitated by
// reopening the prefs file in between.
class LevelStarsTest : public ::testing::Test {
protected:
    void SetUp() override { UserDataLevelManager::ResetInstance(); }
    void TearDown() override { UserDataLevelManager::ResetInstance(); }
    // The next app start reads the prefs file again.
    void Restart() {
        PlayerPrefs::Close();
        PlayerPrefs::Open(h.DataDir() / "prefs.db");
        // Reset comes after the reopen, so an instance made from here on meets the reopened file.
        UserDataLevelManager::ResetInstance();
    }
    Harness h;
};

TEST_F(LevelStarsTest, TheBestPerLevelIsKeptAcrossStartsAndAWorseWinDoesNotLowerIt) {
    EXPECT_EQ(LevelStars::Best(7), 0);
    UserDataLevelManager::Instance().CompleteLevel();
    EXPECT_TRUE(LevelStars::Keep(7, 2));
    EXPECT_TRUE(LevelStars::Keep(41, 1)) << "level numbers past the templates count on their own";
    // Keep returns true for a new best: with 2 stored, both 1 and an equal 2 are refused.
    EXPECT_FALSE(LevelStars::Keep(7, 1));
    EXPECT_FALSE(LevelStars::Keep(7, 2));
    Restart();
    EXPECT_EQ(LevelStars::Best(7), 2);
    EXPECT_EQ(LevelStars::Best(41), 1);
    EXPECT_EQ(LevelStars::Best(1), 0);
    EXPECT_TRUE(LevelStars::Keep(7, 3));
    Restart();
    EXPECT_EQ(LevelStars::Best(7), 3);
    // Keys are text, so "41" sorts before "7"; asking for level 1 above added no entry.
    EXPECT_EQ(PlayerPrefs::GetString("LEVEL_STARS"), R"({"Best":{"41":1,"7":3}})");
    // The progress record keeps exactly its own two members.
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":2,"NumFreeHint":1})");
}

TEST_F(LevelStarsTest, OutOfRangeCountsAreClampedAndNoLevelIsNotStored) {
    EXPECT_TRUE(LevelStars::Keep(3, 9));
    EXPECT_EQ(LevelStars::Best(3), 3);
    // A win is worth at least one star, so 0 becomes 1, just as 9 became 3 above.
    EXPECT_TRUE(LevelStars::Keep(4, 0));
    EXPECT_EQ(LevelStars::Best(4), 1);
    EXPECT_FALSE(LevelStars::Keep(0, 3));
    EXPECT_FALSE(LevelStars::Keep(-2, 3));
    EXPECT_EQ(PlayerPrefs::GetString("LEVEL_STARS"), R"({"Best":{"3":3,"4":1}})");
}

// A damaged text is kept aside under its own name, said so, and play goes on from no stars.
TEST_F(LevelStarsTest, ADamagedRecordIsKeptAsideAndStartsAfresh) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"Best":{"2":3)", "LEVEL_STARS cannot be read"},
        {R"({"Best":{"2":4}})", "Best.2: expected 1 to 3 stars, got 4"},
        {R"({"Best":{"02":3}})", "\"02\" is not a level number"},
        {R"({"Best":{"0":3}})", "\"0\" is not a level number"},
        {R"({"Best":[3]})", "LEVEL_STARS cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetString("LEVEL_STARS", c.text);
        // This read triggers the repair that the next checks look at. A stored 4 is not clamped as
        // Keep would do; the whole record is dropped.
        EXPECT_EQ(LevelStars::Best(2), 0);
        EXPECT_TRUE(h.Log().ContainsSubstring(c.reason));
        EXPECT_EQ(PlayerPrefs::GetString("LEVEL_STARS_CORRUPT"), c.text);
        EXPECT_EQ(PlayerPrefs::GetString("LEVEL_STARS"), R"({"Best":{}})");
    }
    // The emptied record accepts new stars again.
    EXPECT_TRUE(LevelStars::Keep(2, 2));
    EXPECT_EQ(LevelStars::Best(2), 2);
}

} // namespace
