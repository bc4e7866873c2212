// The game manager: finger picking (props by ray first, the doll by a fat sweep), one finger
// holding at a time; and on the gameplay screen the hints, replay, the win flow and its delayed
// step, and the tutorial freeze.
#include "game/support/GamePlayFixture.h"
#include "game/support/ItemControllerWorld.h"

#include "game/autoplay/AutoplayPlan.h"
#include "game/common/GameplayEvents.h"
#include "game/level/HintFinger.h"
#include "game/level/LevelStars.h"
#include "game/level/WinCard.h"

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

// ---- the win card and the hint's ghost finger ------------------------------------------------

class WinAndHint : public GameplayHud {
protected:
    // A press on the object and a pull of `pixels` to the right; 0 is a tap.
    void Press(const std::string& name, float pixels) {
        const Vector2 at = ScreenOf(name);
        h->FingerDown(0, at);
        h->Frame();
        h->FingerMove(0, at + Vector2{pixels, 0});
        h->Frames(3);
        h->FingerUp(0);
        h->Frame();
    }
    // Level 40 gets a plan of one step: its crate three units to the left.
    static void PlanCrateToTheLeft() {
        auto* plan = Gp()->CurrentLevel()->AddComponent<AutoplayPlan>();
        plan->steps.resize(1);
        plan->steps[0].object = FindGameObject("Crate40");
        plan->steps[0].point = {-1.5f, 0.5f, 0};
    }
    // Level 2 gets a plan: crate onto the anvil, then the anvil to a point.
    static AutoplayPlan* PlanCrateOntoAnvil() {
        auto* plan = Gp()->CurrentLevel()->AddComponent<AutoplayPlan>();
        plan->steps.resize(2);
        plan->steps[0].object = FindGameObject("Crate");
        plan->steps[0].target = FindGameObject("Anvil");
        plan->steps[1].object = FindGameObject("Anvil");
        plan->steps[1].point = {0, 3, 0};
        return plan;
    }
    static Text* TextOf(const std::string& name) { return FindGameObject(name)->GetComponent<Text>(); }
    static WinCard* Card() { return FindGameObject("CompleteImage")->GetComponent<WinCard>(); }
    static RectTransform* Hand() {
        GameObject* go = FindGameObject("GhostHand");
        return go ? static_cast<RectTransform*>(go->GetTransform()) : nullptr;
    }
    static Vector2 Fingertip() { return Hand()->LocalToScreen().Apply({0, 0}); }
};

// Drags are presses that pulled something; taps and hints asked for but not granted cost
// nothing. The caption says what the stars are for.
TEST_F(WinAndHint, TheWinCardCountsThisAttemptsDragsAgainstParAndTheHintsGranted) {
    struct Case {
        bool plan;
        int drags, taps;
        int hintTaps; // the first is the free hint, the next ones a refused ad
        int stars;
        const char* caption;
        const char* message;
    } cases[] = {
        {true, 1, 3, 0, 3, "1 drag, par 2", "Great smash!"},
        {false, 3, 0, 0, 2, "3 drags, par 1", "Nice smash!"},
        {false, 1, 0, 2, 2, "1 drag, par 1, 1 hint", "Nice smash!"},
        {true, 5, 0, 0, 1, "5 drags, par 2", "Level done!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Open(2);
        if (c.plan) PlanCrateOntoAnvil();
        for (int i = 0; i < c.hintTaps; ++i)
            Gm()->OnClickHintButton();
        for (int i = 0; i < c.taps; ++i)
            Press("Anvil", 0);
        for (int i = 0; i < c.drags; ++i)
            Press("Crate", 60);
        EXPECT_EQ(Gm()->Drags(), c.drags);
        Gm()->OnWinLevel();
        h->Frame();
        EXPECT_EQ(Card()->ShownStars(), c.stars);
        EXPECT_EQ(TextOf("Caption")->GetText(), c.caption);
        EXPECT_EQ(TextOf("Message")->GetText(), c.message);
        for (int i = 0; i < 3; ++i) {
            const Color colour =
                FindGameObject("Star" + std::to_string(i + 1))->GetComponent<Graphic>()->GetColor();
            EXPECT_EQ(colour.r == 1.0f && colour.b < 0.1f, i < c.stars)
                << "star " << i + 1 << " gold iff earned";
        }
        h.reset();
        SetUp();
    }
}

// The stars pop in one by one in real time (the kill's slow motion does not stretch them), each
// earned one with a burst, all done before the next level is built.
TEST_F(WinAndHint, TheCardsStarsPopInOneByOneAndAreDoneBeforeTheNextLevel) {
    Open(1);
    Gm()->OnRemoteConfigFetch(nullptr, true);
    Press("Crate", 60);
    Press("Crate", 60);
    Time::SetTimeScale(0.1f);
    Gm()->OnWinLevel();
    auto scale = [](int star) {
        return FindGameObject("Star" + std::to_string(star))->GetTransform()->LocalScale().x;
    };
    auto pieces = [] {
        std::vector<Transform*> all;
        FindGameObject("CompleteImage")->GetComponentsInChildren<Transform>(all);
        return std::count_if(all.begin(), all.end(), [](Transform* t) { return t->Name() == "BurstPiece"; });
    };
    h->RunFor(WinCard::FIRST_STAR + WinCard::STAR_GAP / 2);
    EXPECT_GT(scale(1), 0);
    EXPECT_EQ(scale(2), 0);
    EXPECT_EQ(scale(3), 0);
    h->RunFor(WinCard::STAR_GAP);
    EXPECT_GT(scale(2), 0);
    EXPECT_EQ(scale(3), 0);
    EXPECT_GT(pieces(), 0) << "the first star's burst";
    h->RunFor(WinCard::ANIMATION_SECONDS - WinCard::FIRST_STAR - 1.5f * WinCard::STAR_GAP + 0.02f);
    ASSERT_LT(WinCard::ANIMATION_SECONDS, GameManager::WIN_DELAY);
    EXPECT_EQ(Gm()->StatusGame, GameplayEventType::PlayGame) << "still inside the second";
    EXPECT_FLOAT_EQ(scale(1), 1);
    EXPECT_FLOAT_EQ(scale(2), 1);
    EXPECT_FLOAT_EQ(scale(3), 0.8f) << "the missed third star settles smaller";
    EXPECT_EQ(pieces(), 0);
}

// The best is stored once the win stands; a replay in the second after the win takes it back,
// and the replayed level counts from nothing.
TEST_F(WinAndHint, TheBestStarsAreStoredWhenTheWinStandsAndAReplayCountsAfresh) {
    Open(41);
    Gm()->OnRemoteConfigFetch(nullptr, true);
    for (int i = 0; i < 3; ++i)
        Press("Crate", 60);
    Gm()->OnClickHintButton();
    Gm()->OnWinLevel();
    h->RunFor(0.5);
    EXPECT_EQ(LevelStars::Best(41), 0) << "not before the win stands";
    Gm()->OnClickReplayBtn();
    ASSERT_TRUE(h->RunUntil([] { return Gm() && Gm()->GameCamera() && !Gm()->IsReload; }, 3));
    EXPECT_EQ(LevelStars::Best(41), 0);
    EXPECT_EQ(Gm()->Drags(), 0);
    EXPECT_EQ(Gm()->HintsGranted(), 0);

    Press("Crate", 60);
    Gm()->OnWinLevel();
    h->RunFor(1.05);
    EXPECT_EQ(LevelStars::Best(41), 3);
    EXPECT_EQ(Progress().GetIndexLevel(), 42);
    EXPECT_EQ(PlayerPrefs::GetString("USER_DATA_LEVEL"), R"({"LevelIndex":42,"NumFreeHint":0})");
}

// The test controls' jump builds another level in the same screen: its count starts afresh.
TEST_F(WinAndHint, ALevelJumpedToCountsAfresh) {
    Open(41);
    Press("Crate", 60);
    Gm()->OnClickHintButton();
    ASSERT_EQ(Gm()->Drags(), 1);
    ASSERT_EQ(Gm()->HintsGranted(), 1);
    Gp()->SetupLevel(40);
    ASSERT_TRUE(h->RunUntil(
        [] { return Gp()->CurrentLevel() && Gp()->CurrentLevel()->Name().rfind("LevelStage_40", 0) == 0; },
        2));
    EXPECT_EQ(Gm()->Drags(), 0);
    EXPECT_EQ(Gm()->HintsGranted(), 0);
    h->RunFor(0.4);
    Press("Crate40", 60);
    EXPECT_EQ(Gm()->Drags(), 1);
}

// The hint lights the props as before and shows the plan's first drag as a ghost finger, from the
// crate to where it goes and round again, until the player touches the world.
TEST_F(WinAndHint, AHintShowsTheGhostFingerDraggingThePlansFirstStepUntilTheWorldIsTouched) {
    Open(40);
    PlanCrateToTheLeft();
    ASSERT_FALSE(Shown("GhostHand"));
    FindButton("HintButton")->Press();
    EXPECT_TRUE(OutlineOf("Crate40")->Enabled());
    ASSERT_TRUE(Shown("GhostHand"));
    const Vector2 crate = ScreenOf("Crate40");
    const Vector2 goal = ScreenOf(Vector3{-1.5f, 0.5f, 0});
    const float apart = Vector2::Distance(crate, goal);
    ASSERT_GT(apart, 100);
    h->RunFor(0.2);
    EXPECT_LT(Vector2::Distance(Fingertip(), crate), apart * 0.1f);
    h->RunFor(1.1); // arrived
    EXPECT_LT(Vector2::Distance(Fingertip(), goal), apart * 0.1f);
    h->RunFor(HintFinger::LOOP_SECONDS - 1.1f); // round again
    EXPECT_LT(Vector2::Distance(Fingertip(), crate), apart * 0.1f);

    // A tap on the HUD (the next hint, an ad that is refused) leaves it; a touch in the world ends
    // it, and the ghost over the crate does not stand in the way of the finger pressing it.
    h->Tap(CentreOf("HintButton"));
    h->Frame();
    EXPECT_EQ(Gm()->HintsGranted(), 1);
    ASSERT_TRUE(Shown("GhostHand"));
    ASSERT_LT(Vector2::Distance(Fingertip(), crate), apart * 0.1f);
    h->FingerDown(0, crate);
    h->Frame();
    EXPECT_FALSE(Shown("GhostHand"));
    ASSERT_NE(Gm()->HeldController(), nullptr);
    EXPECT_EQ(Gm()->HeldController()->GetGameObject()->Name(), "Crate40");
    h->FingerUp(0);
    h->Frame();
}

// The plan's own press point comes first when a press there takes the prop; one that misses
// falls back to the middle of what the prop draws.
TEST_F(WinAndHint, TheGhostFingerPressesWhereThePlanSaysWhenThatTakesTheProp) {
    struct Case {
        Vector3 press;
        Vector3 expected; // from the crate's middle
    } cases[] = {{{0, 0.3f, 0}, {0, 0.3f, 0}}, {{0, 4, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press.y);
        Open(40);
        PlanCrateToTheLeft();
        Gp()->CurrentLevel()->GetComponent<AutoplayPlan>()->steps[0].press = c.press;
        Gm()->OnClickHintButton();
        Vector2 from, to;
        ASSERT_TRUE(FindGameObject("HintFinger")->GetComponent<HintFinger>()->ScreenEnds(from, to));
        const Vector3 middle = HintFinger::Middle(FindGameObject("Crate40"));
        EXPECT_LT(Vector2::Distance(from, ScreenOf(middle + c.expected)), 1.0f);
        h.reset();
        SetUp();
    }
}

// A pull out past the screen's edge is shown up to the edge, in the same direction.
TEST_F(WinAndHint, TheGhostFingerStopsAtTheScreensEdgeForAPullOutOfView) {
    Open(40);
    auto* plan = Gp()->CurrentLevel()->AddComponent<AutoplayPlan>();
    plan->steps.resize(1);
    plan->steps[0].object = FindGameObject("Crate40");
    plan->steps[0].point = {-40, 3, 0};
    Gm()->OnClickHintButton();
    auto* finger = FindGameObject("HintFinger")->GetComponent<HintFinger>();
    Vector2 from, to;
    ASSERT_TRUE(finger->ScreenEnds(from, to));
    const Vector2 far = ScreenOf(Vector3{-40, 3, 0});
    ASSERT_LT(far.x, 0);
    EXPECT_GT(to.x, 0);
    EXPECT_LT(to.x, Screen::Width() * 0.1f);
    const Vector2 a = (far - from).Normalized(), b = (to - from).Normalized();
    EXPECT_GT(a.x * b.x + a.y * b.y, 0.999f) << "the same direction";
    h->RunFor(1.3f);
    EXPECT_LT(Vector2::Distance(Fingertip(), to), 2.0f);
}

// The win card puts the finger away; without a plan the hint is the outline alone.
TEST_F(WinAndHint, TheWinPutsTheFingerAwayAndWithoutAPlanThereIsNone) {
    Open(40);
    PlanCrateToTheLeft();
    Gm()->OnClickHintButton();
    ASSERT_TRUE(Shown("GhostHand"));
    Gm()->OnWinLevel();
    EXPECT_FALSE(Shown("GhostHand"));

    h.reset();
    SetUp();
    Open(40);
    Gm()->OnClickHintButton();
    EXPECT_EQ(Gm()->HintsGranted(), 1);
    EXPECT_TRUE(OutlineOf("Crate40")->Enabled());
    EXPECT_FALSE(Shown("GhostHand"));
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
