// The game manager: finger picking (props by ray first, the doll by a fat sweep), one finger
// holding at a time; and on the gameplay screen the hints, replay, the win flow and its delayed
// step, and the tutorial freeze.
#include "game/support/GamePlayFixture.h"
#include "game/support/ItemControllerWorld.h"

#include "game/common/GameplayEvents.h"

#include "Tessarine/ScenesManager/Manager.h"

#include "platform/anim/Animator.h"
#include "platform/core/EventBus.h"
#include "platform/core/Time.h"
#include "platform/kit/CameraShaker.h"
#include "platform/render/Outline.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

using namespace platform;
using gameplaytest::DragWorld;
using gameplaytest::GamePlayScreen;
using gameplaytest::StandInDoll;

namespace {

// ---- picking, in a world built in code -------------------------------------------------------

class Picking : public DragWorld {
protected:
    void Touch(Vector2 at, int finger = 0) {
        h->FingerDown(finger, at);
        h->Frame();
    }
    const Vector2 centre{270, 480};
};

TEST_F(Picking, APropOnTheRayIsPickedBeforeTheDollBehindIt) {
    ItemController* prop = Prop("Crate", {0, 0, 0});
    StandInDoll* doll = Doll({0, 0, 5});
    Touch(centre);
    EXPECT_EQ(gm->HeldController(), prop);
    EXPECT_EQ(doll->selects, 0);
    EXPECT_EQ(gm->StatusGame, GameplayEventType::PlayGame);
    EXPECT_TRUE(h->Log().Contains("OnFingerDown Crate", LogType::Log));
}

TEST_F(Picking, AnObstacleNothingCanDragHoldsNothingAndShadowsTheDoll) {
    Wall("Wall", {0, 0, 0});
    StandInDoll* doll = Doll({0, 0, 5});
    Touch(centre);
    EXPECT_EQ(gm->HeldController(), nullptr);
    EXPECT_EQ(doll->selects, 0);
    EXPECT_EQ(gm->StatusGame, GameplayEventType::PlayGame) << "a pick all the same";
}

// The doll is swept with a sphere of radius 2 along the ray: a ball of radius 0.5 is reached
// while its centre is less than 2.5 from the ray.
TEST_F(Picking, TheDollIsPickedWithinTheSweepRadiusOfTheRay) {
    struct Case {
        float offset;
        bool picked;
    } cases[] = {{0, true}, {2.3f, true}, {2.7f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        StandInDoll* doll = Doll({c.offset, 0, 5});
        Touch(centre);
        EXPECT_EQ(gm->HeldController() == doll, c.picked);
        EXPECT_EQ(doll->selects, c.picked ? 1 : 0);
        h->FingerUp(0);
        h->Frame();
        DestroyImmediate(doll->GetGameObject());
    }
}

TEST_F(Picking, ASecondFingerPicksNothingButDrivesAndReleasesTheHeldObject) {
    ItemController* prop = Prop("Crate", {0, 0, 0});
    StandInDoll* doll = Doll({2, 0, 0});
    Touch(centre, 0);
    ASSERT_EQ(gm->HeldController(), prop);

    Touch(ScreenOf({2, 0, 0}), 1); // on the doll
    EXPECT_EQ(gm->HeldController(), prop);
    EXPECT_EQ(doll->selects, 0);
    // Finger 0 rests on the prop (no pull); finger 1's updates pull it toward the doll.
    h->FingerMove(1, ScreenOf({3, 0, 0}));
    h->Frames(10);
    EXPECT_GT(Pos(prop).x, 0.02f);

    h->FingerUp(1);
    h->Frame();
    EXPECT_EQ(gm->HeldController(), nullptr);
    EXPECT_FLOAT_EQ(Body(prop)->Mass(), 2);
    h->FingerUp(0);
    h->Frame();
    EXPECT_EQ(doll->releases, 0);
}

TEST_F(Picking, ADollHeldByTheSweepGetsTheDragsAndTheRelease) {
    StandInDoll* doll = Doll({0, 0, 5});
    Touch(centre);
    h->FingerMove(0, {300, 500});
    h->Frames(3);
    h->FingerUp(0);
    h->Frame();
    EXPECT_EQ(doll->selects, 1);
    EXPECT_EQ(doll->drags, 4) << "the down frame carries one update";
    EXPECT_EQ(doll->releases, 1);
}

TEST_F(Picking, NothingIsPickedOnceTheLevelIsWon) {
    ItemController* prop = Prop("Crate", {0, 0, 0});
    gm->StatusGame = GameplayEventType::WinGame;
    Touch(centre);
    EXPECT_EQ(gm->HeldController(), nullptr);
    EXPECT_FALSE(prop->IsSelected);
}

// The doll's death: a quick field-of-view punch and a turn toward a point above the doll.
TEST_F(Picking, CameraZoomPunchesTheViewAndTurnsTowardTheDoll) {
    GameObject* rig = GameObject::Create("Rig");
    auto* shaker = rig->AddComponent<CameraShaker>();
    cam->GetTransform()->SetParent(rig->GetTransform());
    gm->OnSetupCamera(nullptr);
    GameObject* doll = GameObject::Create("DollRoot");
    doll->GetTransform()->SetPosition({3, 0, 0});
    gm->CameraZoom(doll->GetTransform());
    EXPECT_TRUE(h->Log().ContainsSubstring("distance Camera "));
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 60);
    h->RunFor(0.1);
    EXPECT_NEAR(cam->FieldOfView(), 50, 0.5f);
    Vector3 look = (Vector3{3, 1, 0} - cam->GetTransform()->Position()).Normalized();
    EXPECT_GT(Vector3::Dot(cam->GetTransform()->Forward(), look), 0.999f);
    h->RunFor(0.55);
    EXPECT_NEAR(cam->FieldOfView(), 60, 0.01f);

    gm->CameraShake(8, 8, 0.1f, 1);
    EXPECT_TRUE(h->Log().Contains("Shake", LogType::Log));
    EXPECT_EQ(shaker->ShakeCount(), 1);
}

// ---- the gameplay screen ---------------------------------------------------------------------

class GameplayHud : public GamePlayScreen {
protected:
    static Button* FindButton(const std::string& name) {
        GameObject* go = FindGameObject(name);
        return go ? go->GetComponent<Button>() : nullptr;
    }
    static Vector2 CentreOf(const std::string& name) {
        return static_cast<RectTransform*>(FindGameObject(name)->GetTransform())->ScreenRect().center();
    }
    static bool Shown(const std::string& name) { return FindGameObject(name) != nullptr; }
    static Outline* OutlineOf(const std::string& name) { return FindGameObject(name)->GetComponent<Outline>(); }
};

TEST_F(GameplayHud, AHintLightsEveryPropAndPickingOneSwitchesOnlyItsOutlineOff) {
    Open(2);
    EXPECT_FALSE(OutlineOf("Crate")->Enabled());
    EXPECT_FALSE(OutlineOf("Anvil")->Enabled());
    Gm()->OnClickHintButton();
    EXPECT_TRUE(OutlineOf("Crate")->Enabled());
    EXPECT_TRUE(OutlineOf("Anvil")->Enabled());
    h->FingerDown(0, ScreenOf("Crate"));
    h->Frame();
    EXPECT_FALSE(OutlineOf("Crate")->Enabled());
    EXPECT_TRUE(OutlineOf("Anvil")->Enabled());
}

// One free hint per install; then each hint costs a rewarded ad, which the not yet initialised
// ads layer refuses at once.
TEST_F(GameplayHud, TheFreeHintGoesFirstThenHintsAskForARewardedAd) {
    Open(40);
    int hints = 0;
    Gm()->OnHint.Add([&] { ++hints; });
    ASSERT_TRUE(Shown("HintButton"));
    EXPECT_FALSE(Shown("AdsBadge"));

    FindButton("HintButton")->Press();
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(Progress().IsFreeHint(), 0);
    EXPECT_TRUE(Shown("AdsBadge"));
    EXPECT_TRUE(h->Log().Contains("Free", LogType::Log));

    FindButton("HintButton")->Press();
    EXPECT_EQ(hints, 1) << "the refused ad grants nothing";
    EXPECT_FALSE(h->Log().Contains("Free dell", LogType::Log));
    EXPECT_EQ(Progress().IsFreeHint(), 0);
    EXPECT_FLOAT_EQ(Gp()->UserDataTracking.hint_id, 2);
    EXPECT_EQ(StageIds("Hint_Tap"), (std::vector<std::int64_t>{40, 40}));

    // The next level's screen shows the badge from the start.
    GameplayEvents::Trigger(GameplayEventType::WinGame);
    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera() && Gp()->CurrentLevelIndex() == 41; }, 3));
    EXPECT_TRUE(Shown("AdsBadge"));
    EXPECT_FLOAT_EQ(Gp()->UserDataTracking.hint_id, 0);
}

TEST_F(GameplayHud, ReplayReloadsTheSameLevel) {
    Open(41);
    Ref<GamePlayController> first(Gp());
    FindButton("ReplayButton")->Press();
    EXPECT_TRUE(Gm()->IsReload);
    EXPECT_FALSE(Shown("ReplayButton"));
    EXPECT_EQ(StageIds("Gameplay_RePlay_Tap"), std::vector<std::int64_t>{41});
    ASSERT_TRUE(h->RunUntil([&] { return !first && Gm() && Gm()->GameCamera(); }, 3));
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 41);
    EXPECT_FALSE(Gm()->IsReload);
    EXPECT_TRUE(Shown("ReplayButton"));
    EXPECT_EQ(StageIds("Gameplay_Start"), (std::vector<std::int64_t>{41, 41}));
    EXPECT_EQ(Progress().GetIndexLevel(), 41);
}

TEST_F(GameplayHud, TheSettingsButtonOpensTheSettingsPopUp) {
    Open(1);
    FindButton("SettingButton")->Press();
    h->RunFor(0.5);
    EXPECT_EQ(Tessarine::ScenesManager::Manager::StackCount(), 2);
    EXPECT_NE(SceneManager::GetSceneByName("PopupSetting"), nullptr);
}

// With the remote threshold 2, winning level 1 goes on without an ad: one second of real time
// after the win, whatever the time scale.
TEST_F(GameplayHud, WinningLevelOneConfirmsOneRealSecondLaterAndBuildsLevelTwo) {
    Open(1);
    Gm()->OnRemoteConfigFetch(nullptr, true);
    ASSERT_EQ(Gm()->LevelShowAd(), 2);
    int wins = 0;
    int key = 0;
    EventBus<GameplayEvents>::Add(&key, [&](const GameplayEvents& e) { wins += e.EventType == GameplayEventType::WinGame; });

    Gm()->OnWinLevel();
    EXPECT_TRUE(Shown("CompleteImage"));
    EXPECT_FALSE(Shown("ReplayButton"));
    EXPECT_FALSE(Shown("LevelText"));
    Time::SetTimeScale(0.1f); // slow motion on the last hit does not stretch the wait
    h->RunFor(0.9);
    EXPECT_EQ(CountEvents("Gameplay_Complete_Stage_1"), 0);
    EXPECT_NE(Gm()->StatusGame, GameplayEventType::WinGame) << "still touchable, HUD hidden";
    h->RunFor(0.15);
    EXPECT_EQ(CountEvents("Gameplay_Complete_Stage_1"), 1);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(Progress().GetIndexLevel(), 2);
    for (auto& e : analytics->Events()) {
        if (e.Name == "Gameplay_Complete_Stage_1") {
            EXPECT_EQ(e.Parameters.size(), 3u);
        }
    }

    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera() && Gp()->CurrentLevelIndex() == 2; }, 3));
    EXPECT_EQ(Time::TimeScale(), 1);
    h->RunFor(1.5);
    EXPECT_EQ(wins, 1) << "one WinGame per screen";
    EventBus<GameplayEvents>::Remove(&key);
}

// From the threshold on, the interstitial's callback publishes the win; the ads layer that is
// not initialised answers at once. A failed fetch leaves the threshold at 0: every win asks.
TEST_F(GameplayHud, FromTheThresholdOnTheWinGoesThroughTheInterstitialCallback) {
    Open(2);
    Gm()->OnRemoteConfigFetch(nullptr, false);
    EXPECT_EQ(Gm()->LevelShowAd(), 0);
    Gm()->OnRemoteConfigFetch(nullptr, true);
    Gm()->OnClickCompleteLevel();
    h->RunFor(1.05);
    EXPECT_EQ(CountEvents("Gameplay_Complete_Stage_2"), 1);
    EXPECT_EQ(Progress().GetIndexLevel(), 3);
}

TEST_F(GameplayHud, ReplayDuringTheDelayedWinStepReportsNothingAndKeepsTheLevel) {
    Open(1);
    Gm()->OnRemoteConfigFetch(nullptr, true);
    Gm()->OnWinLevel();
    h->RunFor(0.5);
    Gm()->OnClickReplayBtn();
    h->RunFor(1.5);
    EXPECT_EQ(CountEvents("Gameplay_Complete_Stage_1"), 0);
    EXPECT_EQ(Progress().GetIndexLevel(), 1);
    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera(); }, 3));
    EXPECT_EQ(Gp()->CurrentLevelIndex(), 1);
    EXPECT_EQ(Gm()->StatusGame, GameplayEventType::StartGame);
}

TEST_F(GameplayHud, TheFirstTutorialFreezesTimeUntilATouchAndAHudTapStillWorks) {
    Open(1, true);
    h->RunFor(0.25);
    ASSERT_TRUE(Shown("Tutorial"));
    EXPECT_EQ(Time::TimeScale(), 0);
    h->RunFor(1);
    EXPECT_EQ(Time::TimeScale(), 0) << "frozen until touched";
    h->Tap(CentreOf("ReplayButton"));
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(h->Log().Contains("OVer UI ", LogType::Log));
    EXPECT_EQ(StageIds("Gameplay_RePlay_Tap"), std::vector<std::int64_t>{1}) << "the button still works";
}

TEST_F(GameplayHud, ATouchInTheWorldEndsTheFreezeAndPicksThePropUnderIt) {
    Open(1, true);
    h->RunFor(0.25);
    ASSERT_EQ(Time::TimeScale(), 0);
    h->FingerDown(0, ScreenOf("Crate"));
    h->Frame();
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(Time::TimeScale(), 1);
    ASSERT_NE(Gm()->HeldController(), nullptr);
    EXPECT_EQ(Gm()->HeldController()->GetGameObject()->Name(), "Crate");
}

TEST_F(GameplayHud, OnceLevelOneIsWonTheSecondTutorialPlaysItsOwnHand) {
    Progress().SetLevelIndex(2);
    PlayerPrefs::SetInt("Tutorial_LVL_1", 1);
    PlayerPrefs::SetInt("Tutorial_LVL_2", 0);
    ASSERT_TRUE(h->LoadScene("GamePlay"));
    h->RunFor(0.4);
    ASSERT_TRUE(Shown("Tutorial"));
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(FindGameObject("Hand")->GetComponent<Animator>()->CurrentState(0), "Lvl2");
    // Its hand drags straight up, and so the caption says.
    Text* caption = FindGameObject("Caption")->GetComponentInChildren<Text>();
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption->GetText().find(" up "), std::string::npos) << caption->GetText();
    // Both won: no overlay.
    PlayerPrefs::SetInt("Tutorial_LVL_2", 2);
    Gm()->OnClickReplayBtn();
    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera(); }, 3));
    h->RunFor(0.4);
    EXPECT_FALSE(Shown("Tutorial"));
    EXPECT_EQ(Time::TimeScale(), 1);
}

// The win card's stars: three for a clean win, one fewer past two grabs and past five, one fewer
// for a hint, at least one.
TEST_F(GameplayHud, TheWinCardsStarsCountGrabsAndHints) {
    struct Case {
        int grabs;
        bool hint;
        const char* stars;
    } cases[] = {
        {1, false, "\u2605\u2605\u2605"},
        {3, false, "\u2605\u2605\u2606"},
        {6, false, "\u2605\u2606\u2606"},
        {2, true, "\u2605\u2605\u2606"},
        {9, true, "\u2605\u2606\u2606"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grabs);
        Open(3);
        for (int i = 0; i < c.grabs; ++i) {
            h->FingerDown(0, ScreenOf("Crate"));
            h->Frame();
            h->FingerUp(0);
            h->Frame();
        }
        if (c.hint) Gp()->UserDataTracking.hint_id = 1;
        Gm()->OnWinLevel();
        h->Frame();
        EXPECT_EQ(FindGameObject("Stars")->GetComponent<Text>()->GetText(), c.stars);
        h.reset();
        SetUp();
    }
}

TEST_F(GameplayHud, TheTestControlsJumpToATypedLevelAndIgnoreOtherText) {
    Open(41);
    FindGameObject("Hud")->GetTransform()->Find("DebugPanel")->GetGameObject()->SetActive(true);
    auto* input = FindGameObject("LevelInput")->GetComponent<InputField>();
    // The field takes digits and a sign only; what is left may still not be a number.
    for (const char* text : {"", "-"}) {
        input->SetText(text);
        FindButton("NextLevelButton")->Press();
    }
    h->Frames(2);
    ASSERT_NE(Gp()->CurrentLevel(), nullptr);
    EXPECT_EQ(Gp()->CurrentLevel()->Name().rfind("LevelStage_1", 0), 0u) << "no jump";
    EXPECT_FALSE(h->Log().ContainsSubstring("Text input "));
    input->SetText("40");
    FindButton("NextLevelButton")->Press();
    h->Frames(2);
    EXPECT_TRUE(h->Log().Contains("Text input 40", LogType::Log));
    ASSERT_NE(Gp()->CurrentLevel(), nullptr);
    EXPECT_EQ(Gp()->CurrentLevel()->Name().rfind("LevelStage_40", 0), 0u);
    EXPECT_EQ(Progress().GetIndexLevel(), 41);
}

} // namespace
