// The game as a player meets it: the startup screen hands over to the gameplay screen on level 1,
// a drag moves a prop, the completion test button wins, level 2 and the stars are saved and level 2
// built, and the next start of the program plays level 2 with the stars kept. Also the --level flag.
#include "game/support/GamePlayFixture.h"
#include "support/Program.h"

#include "game/props/ItemController.h"

#include "platform/sdk/Sdk.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace platform;

namespace {

using testsupport::ProgramRun;

// The program on the gameplay test assets.
ProgramRun Ragdoll(const std::string& args) {
    // Online: the gameplay screen blocks play without a connection.
    return testsupport::RunRagdoll(args + " --online", "RAGDOLL_ASSETS='" + gameplaytest::GameplayAssetRoot::Path().string() + "' ");
}

class GameplayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        VarkoGames::UserSaveData::UserDataLevelManager::ResetInstance();
        Resources::SetAssetRoot(gameplaytest::GameplayAssetRoot::Path());
        Resources::UnloadUnusedAssets();
    }
    void TearDown() override {
        Resources::UnloadUnusedAssets();
        Resources::SetAssetRoot({});
        VarkoGames::UserSaveData::UserDataLevelManager::ResetInstance();
        Screen::Reset();
    }
    static GamePlayController* Gp() { return GamePlayController::Instance(); }
    static GameManager* Gm() { return Gp() ? Gp()->GameManger() : nullptr; }
};

TEST_F(GameplayEndToEnd, StartWinLevelOneAndTheNextStartPlaysLevelTwo) {
    auto h = std::make_unique<Harness>();
    const std::string dataDir = h->DataDir().string();
    ASSERT_TRUE(h->LoadScene("Main"));
    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera(); }, 10)) << "startup never reached the level";
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 1);

    // Level 1 opens with the tutorial freeze; the first drag ends it and moves the crate.
    h->RunFor(0.3);
    auto* crate = FindGameObject("Crate");
    ASSERT_NE(crate, nullptr);
    const Vector3 start = crate->GetTransform()->Position();
    Vector3 screen = Gm()->GameCamera()->WorldToScreenPoint(start);
    h->FingerDown(0, {screen.x, screen.y});
    h->Frame();
    h->FingerMove(0, {screen.x + 150, screen.y + 120});
    h->Frames(30);
    h->FingerUp(0);
    h->Frame();
    EXPECT_GT(Vector3::Distance(crate->GetTransform()->Position(), start), 0.3f);
    EXPECT_EQ(Gm()->StatusGame, GameplayEventType::PlayGame);

    // The test controls' completion button runs the win flow.
    FindGameObject("Hud")->GetTransform()->Find("DebugPanel")->GetGameObject()->SetActive(true);
    Ref<GamePlayController> first(Gp());
    FindGameObject("CompleteButton")->GetComponent<Button>()->Press();
    ASSERT_TRUE(h->RunUntil([&] { return !first && Gm() && Gm()->GameCamera(); }, 5)) << "no new screen";
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 2);
    EXPECT_EQ(Gp()->CurrentLevel()->Name().rfind("LevelStage_2", 0), 0u);
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":2,"NumFreeHint":1})");
    // One drag on a level with no plan (par 1): three stars, under their own key.
    EXPECT_EQ(PlayerPrefs::GetString("LEVEL_STARS"), R"({"Best":{"1":3}})");

    // The orderly quit stores events and prefs; then the program's own runs take over.
    h->GetEngine().Shutdown();
    sdk::Sdk::Flush();
    PlayerPrefs::Close();
    ProgramRun events = Ragdoll("--events --data-dir " + dataDir);
    EXPECT_NE(events.output.find("Gameplay_Start stage_id=1"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("Gameplay_Complete_Stage_1"), std::string::npos) << events.output;

    // The second start shows the splash ad first (or waits its time-out for one).
    ProgramRun second = Ragdoll("--headless --seconds 25 --data-dir " + dataDir);
    EXPECT_EQ(second.exitCode, 0) << second.output;
    events = Ragdoll("--events --data-dir " + dataDir);
    EXPECT_NE(events.output.find("Gameplay_Start stage_id=2"), std::string::npos) << events.output;
    EXPECT_NE(events.output.find("Camp_session_2"), std::string::npos) << events.output;
    ProgramRun prefs = Ragdoll("--prefs --data-dir " + dataDir);
    EXPECT_NE(prefs.output.find(R"(LEVEL_STARS={"Best":{"1":3}})"), std::string::npos) << prefs.output;
    h.reset();
}

TEST_F(GameplayEndToEnd, LevelFlagSavesTheLevelBeforeStartAndRefusesNumbersBelowOne) {
    std::string folder = (std::filesystem::temp_directory_path() / "ragdoll-level-XXXXXX").string();
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    const std::string dir = " --data-dir " + folder;
    for (const char* bad : {"--level 0", "--level -3", "--level x", "--level 99999999999", "--level"}) {
        ProgramRun r = Ragdoll(std::string(bad) + " --headless --frames 1" + dir);
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
        EXPECT_EQ(testsupport::Lines(r.output), 1u) << bad << "\n" << r.output;
    }
    ProgramRun run = Ragdoll("--level 41 --headless --seconds 15" + dir);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    ProgramRun prefs = Ragdoll("--prefs" + dir);
    EXPECT_NE(prefs.output.find(R"(USER_DATA_LEVEL={"LevelIndex":41,)"), std::string::npos) << prefs.output;
    ProgramRun events = Ragdoll("--events" + dir);
    EXPECT_NE(events.output.find("Gameplay_Start stage_id=41"), std::string::npos) << events.output;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

} // namespace
