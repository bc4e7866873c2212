// The gameplay screen's level loading: saved level to template (with the wrap past the last
// one), the HUD it sets, the start report, the test level placed by hand, and the WinGame event.
#include "game/support/GamePlayFixture.h"

#include "game/common/GameplayEvents.h"
#include "game/props/ItemController.h"
#include "game/level/LevelController.h"

#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform;
using gameplaytest::GamePlayScreen;

namespace {

class GamePlayLevels : public GamePlayScreen {
protected:
    static std::string LevelName() { return Gp()->CurrentLevel() ? Gp()->CurrentLevel()->Name() : "(none)"; }
    static std::string Label() {
        auto* text = FindGameObject("LevelText")->GetComponent<Text>();
        return text->GetText();
    }
    static bool HintShown() { return FindGameObject("HintButton") != nullptr; }
};

TEST_F(GamePlayLevels, FreshInstallPlaysTemplateOneReportsItsStartAndHidesTheHint) {
    ASSERT_TRUE(h->LoadScene("GamePlay"));
    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera(); }, 2));
    EXPECT_EQ(LevelName().rfind("LevelStage_1", 0), 0u) << LevelName();
    EXPECT_EQ(Label(), "Level 1");
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(FindGameObject("ReplayButton"));
    EXPECT_FALSE(FindGameObject("CompleteImage"));
    EXPECT_EQ(Gm()->StatusGame, GameplayEventType::StartGame);
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 1);
    EXPECT_EQ(StageIds("Gameplay_Start"), std::vector<std::int64_t>{1});
    EXPECT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_TRUE(h->Log().Contains("Load Level 1", LogType::Log));
    EXPECT_TRUE(h->Log().Contains("GetCam", LogType::Log));
}

struct WrapCase {
    int saved;
    const char* level;
    bool hint;
    friend void PrintTo(const WrapCase& c, std::ostream* os) { *os << "saved " << c.saved; }
};

class GamePlayWrap : public GamePlayLevels, public ::testing::WithParamInterface<WrapCase> {};

// Saved levels past the last template repeat the templates in order; the label and analytics
// keep the saved number.
TEST_P(GamePlayWrap, SavedLevelPicksItsTemplate) {
    const WrapCase& c = GetParam();
    Open(c.saved);
    EXPECT_EQ(LevelName().rfind(c.level, 0), 0u) << LevelName();
    EXPECT_EQ(Label(), "Level " + std::to_string(c.saved));
    EXPECT_EQ(StageIds("Gameplay_Start"), std::vector<std::int64_t>{c.saved});
    EXPECT_EQ(HintShown(), c.hint);
    EXPECT_EQ(Progress().GetIndexLevel(), c.saved) << "playing never changes the saved level";
}

INSTANTIATE_TEST_SUITE_P(Levels, GamePlayWrap,
                         ::testing::Values(WrapCase{41, "LevelStage_1", true}, WrapCase{80, "LevelStage_40", true},
                                           WrapCase{81, "LevelStage_1", true}, WrapCase{40, "LevelStage_40", true},
                                           WrapCase{2, "LevelStage_2", false}),
                         [](const auto& info) { return "Saved" + std::to_string(info.param.saved); });

TEST_F(GamePlayLevels, AMissingWrappedTemplateIsLoggedAndNothingIsBuilt) {
    Open(1);
    Gp()->SetupLevel(39); // the fixtures have no template 39
    h->Frames(3);
    EXPECT_TRUE(h->Log().Contains("GamePlay: no level template LevelData/LevelStage_39", LogType::Error));
    EXPECT_EQ(Gp()->CurrentLevel(), nullptr) << "the old level went, no new one came";
    EXPECT_EQ(Label(), "Level 39");
}

TEST_F(GamePlayLevels, JumpingToATypedLevelPlaysItsTemplateAndKeepsTheSavedLevel) {
    Open(2);
    h->Log().Clear();
    // Two jumps in one frame build one level, the last one asked for.
    Gp()->SetupLevel(40);
    Gp()->SetupLevel(41);
    h->Frames(3);
    EXPECT_EQ(LevelName().rfind("LevelStage_1", 0), 0u) << LevelName();
    int levels = 0;
    for (auto* lc : FindObjectsOfType<LevelController>()) levels += lc != nullptr;
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(Label(), "Level 41");
    EXPECT_EQ(Progress().GetIndexLevel(), 2);
}

TEST_F(GamePlayLevels, WinGameAdvancesTheSavedLevelAndRebuildsTheScreenUnlessAReloadRuns) {
    Open(1);
    Ref<GamePlayController> first(Gp());
    GameplayEvents::Trigger(GameplayEventType::PlayGame); // other kinds are not for the screen
    EXPECT_EQ(Progress().GetIndexLevel(), 1);

    GameplayEvents::Trigger(GameplayEventType::WinGame);
    EXPECT_EQ(Progress().GetIndexLevel(), 2);
    ASSERT_TRUE(h->RunUntil([&] { return !first && Gp() && Gm()->GameCamera(); }, 3));
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 2);
    EXPECT_EQ(StageIds("Gameplay_Start"), (std::vector<std::int64_t>{1, 2}));

    // Replay pressed: a WinGame arriving during the reload neither advances nor reloads again.
    Ref<GamePlayController> second(Gp());
    Gm()->OnClickReplayBtn();
    ASSERT_TRUE(Gm()->IsReload);
    GameplayEvents::Trigger(GameplayEventType::WinGame);
    EXPECT_EQ(Progress().GetIndexLevel(), 2);
    ASSERT_TRUE(h->RunUntil([&] { return !second && Gp() && Gm()->GameCamera(); }, 3));
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 2);
    EXPECT_FALSE(Gm()->IsReload);
    h->RunFor(1);
    EXPECT_EQ(StageIds("Gameplay_Start"), (std::vector<std::int64_t>{1, 2, 2})) << "one reload, not two";
}

// A level placed in the screen by hand plays as the number after its first '_', without
// touching the saved progress, the start report or the tutorial.
TEST_F(GamePlayLevels, ATestLevelPlacedInTheScreenPlaysAsItsNumber) {
    SaveProgress(1, true);
    ASSERT_TRUE(h->LoadScene("GamePlay"));
    GameObject* placed = Instantiate(Resources::Load("LevelData/LevelStage_2"));
    placed->SetName("Level_7");
    FieldList fields;
    Gp()->VisitFields(fields);
    *static_cast<Ref<GameObject>*>(fields.Find("_leveltest")->field) = placed;
    Ref<GameObject> original(placed);

    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera(); }, 2));
    ASSERT_NE(Gp()->CurrentLevel(), nullptr);
    EXPECT_NE(Gp()->CurrentLevel(), placed);
    EXPECT_TRUE(Gp()->CurrentLevel()->ActiveInHierarchy());
    h->Frame();
    EXPECT_FALSE(original) << "the hand-placed original goes once the copy plays";
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 0);
    EXPECT_EQ(CountEvents("Gameplay_Start"), 0);
    EXPECT_EQ(Progress().GetIndexLevel(), 1);
    h->RunFor(0.5);
    EXPECT_FALSE(FindGameObject("Tutorial")) << "no tutorial on this path, though level 1 is unwon";
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(GamePlayLevels, TrackingParametersCoverTheLevelsPlayTime) {
    Open(1);
    double before = std::get<double>(Gp()->CreateGameTrackingParameters()[0].Value);
    h->RunFor(2);
    Gp()->UserDataTracking.hint_id = 3;
    auto params = Gp()->CreateGameTrackingParameters();
    ASSERT_EQ(params.size(), 3u);
    EXPECT_EQ(params[0].Name, "total_play_time_sec");
    EXPECT_EQ(params[1].Name, "play_time_sec");
    EXPECT_EQ(params[2].Name, "hint_id");
    EXPECT_NEAR(std::get<double>(params[0].Value) - before, 2.0, 0.06);
    // Never won: time_complete is 0, so play time is minus the start time.
    EXPECT_DOUBLE_EQ(std::get<double>(params[1].Value), -Gp()->UserDataTracking.time_start_level);
    EXPECT_DOUBLE_EQ(std::get<double>(params[2].Value), 3.0);
    // Each value is also logged, as sent.
    EXPECT_TRUE(h->Log().Contains("TrackingParameter.hint_id 3", LogType::Log));
    EXPECT_TRUE(h->Log().ContainsSubstring("TrackingParameter.total_play_time_sec "));
    EXPECT_TRUE(h->Log().ContainsSubstring("TrackingParameter.play_time_sec "));
}

} // namespace
