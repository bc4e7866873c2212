// The autoplay bot on small levels of its own (tests/fixtures/assets/Resources/AutoplayLevels):
// a test doll that breaks when a prop knocks it hard enough wins the level the way the game
// does, so the bot has to win with its finger. Also its per-prop strategies and the --autoplay
// and --levels flags.
#include "game/support/GamePlayFixture.h"
#include "support/Program.h"

#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/AutoplayStrategy.h"
#include "game/doll/RagdollController.h"
#include "game/props/ItemController.h"
#include "game/props/ObjectControllerBase.h"
#include "game/props/PointClamp.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/input/Fingers.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

using namespace platform;
using testsupport::Has;

namespace {

// A doll for these levels: pulled like a prop, and broken by a prop (or only `_killer`) that hits
// it faster than `_breakSpeed`, which starts the game manager's win flow as the real doll does.
class AutoplayTestDoll : public ObjectControllerBase {
public:
    static inline int Breaks = 0;

    void OnDrag(Vector3 screenPoint) override {
        ObjectControllerBase::OnDrag(screenPoint);
        if (!_rb || !_pointClamp || _distance <= 0.5f) return;
        Vector3 pull = DirectContrain(_directVector.Normalized()) * (_force * 2 * _distance * _distance / Screen::Width());
        _rb->AddForce(pull - _rb->Velocity(), ForceMode::Acceleration);
    }
    void OnCollisionEnter(const Collision& c) override {
        if (_broken || !c.gameObject || !c.gameObject->GetComponentInParent<ItemController>()) return;
        if (_killer && c.gameObject != _killer.Get()) return;
        if (c.relativeVelocity.Magnitude() < _breakSpeed) return;
        _broken = true;
        ++Breaks;
        GamePlayController::Instance()->GameManger()->OnWinLevel();
    }
    void VisitFields(FieldVisitor& v) override {
        ObjectControllerBase::VisitFields(v);
        v("_breakSpeed", _breakSpeed);
        v("_killer", _killer);
    }

private:
    float _breakSpeed = 2; // m/s
    Ref<GameObject> _killer;
    bool _broken = false;
};
REGISTER_COMPONENT(AutoplayTestDoll);

// A plate for these levels: the first thing that lands on it lets `_drop` fall.
class AutoplayTestDrop : public Component {
public:
    void OnTriggerEnter(Collider*) override {
        if (Rigidbody* rb = _drop.Get()) rb->SetKinematic(false);
    }
    void VisitFields(FieldVisitor& v) override { v("_drop", _drop); }

private:
    Ref<Rigidbody> _drop;
};
REGISTER_COMPONENT(AutoplayTestDrop);

// The game's assets with the bot's levels as LevelData, linked in a temporary folder.
const std::filesystem::path& AutoplayAssetRoot() {
    namespace fs = std::filesystem;
    static testsupport::TempDir dir("ragdoll-autoplay");
    static bool made = false;
    if (!made) {
        made = true;
        const fs::path root = dir.Path(), game = RAGDOLL_ASSET_DIR;
        for (auto& e : fs::directory_iterator(game))
            if (e.path().filename() != "Resources") fs::create_symlink(e.path(), root / e.path().filename());
        fs::create_directories(root / "Resources");
        for (auto& e : fs::directory_iterator(game / "Resources"))
            if (e.path().filename() != "LevelData") fs::create_symlink(e.path(), root / "Resources" / e.path().filename());
        fs::create_directory_symlink(fs::path(RAGDOLL_TEST_ASSETS) / "Resources" / "AutoplayLevels", root / "Resources" / "LevelData");
    }
    return dir.Path();
}

class Autoplay : public gameplaytest::GamePlayScreen {
protected:
    void SetUp() override {
        GamePlayScreen::SetUp();
        Resources::SetAssetRoot(AutoplayAssetRoot());
        Resources::UnloadUnusedAssets();
        AutoplayTestDoll::Breaks = 0;
    }
    // Runs the bot from the level in place until it is done or `seconds` of real time pass.
    bool Play(AutoplayBot& bot, double seconds, double frameTime = -1) {
        return h->RunUntil(
            [&] {
                bot.Step();
                return bot.State() != AutoplayBot::Outcome::Playing;
            },
            seconds, frameTime);
    }
    std::vector<std::string> lines;
    std::function<void(const std::string&)> Report() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

TEST_F(Autoplay, WinsASimpleLevelWithRealFingerDragsThroughTheTutorialFreeze) {
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = 1;
    AutoplayBot bot(options, Report());
    int downs = 0, updates = 0, ups = 0;
    int key = 0;
    Fingers::OnFingerDown().Add(&key, [&](const Finger&) { ++downs; });
    Fingers::OnFingerUpdate().Add(&key, [&](const Finger&) { ++updates; });
    Fingers::OnFingerUp().Add(&key, [&](const Finger&) { ++ups; });

    Open(1, true); // the first tutorial: time stands still until the first touch
    ASSERT_TRUE(Play(bot, 60)) << "the bot never finished";
    Fingers::OnFingerDown().Remove(&key);
    Fingers::OnFingerUpdate().Remove(&key);
    Fingers::OnFingerUp().Remove(&key);

    ASSERT_EQ(bot.State(), AutoplayBot::Outcome::AllWon);
    ASSERT_EQ(bot.Results().size(), 1u);
    const AutoplayBot::LevelResult& r = bot.Results()[0];
    EXPECT_TRUE(r.won);
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.templateIndex, 1);
    EXPECT_GE(r.drags, 1);
    EXPECT_GT(r.seconds, 0.5);
    EXPECT_EQ(AutoplayTestDoll::Breaks, 1) << "won by knocking the doll";
    EXPECT_EQ(Progress().GetIndexLevel(), 2) << "the next level is saved";
    EXPECT_EQ(CountEvents("Gameplay_Complete_Stage_1"), 1);
    // Every drag is a press, updates over several frames and a release.
    EXPECT_EQ(downs, r.drags);
    EXPECT_GE(ups, r.drags - 1);
    EXPECT_GE(updates, downs * 18);
    EXPECT_TRUE(h->Log().ContainsSubstring("OnFingerDown Crate"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(level 1 template 1: won in \d+\.\d s game time, \d+ drags, none)"))) << lines[0];
    EXPECT_EQ(lines[0], AutoplayBot::Line(r));
    EXPECT_EQ(r.death, DestroyStatement::None) << "this level's doll is not the game's";
}

TEST_F(Autoplay, ReportsNotWonWhenTheLimitPassesOnALevelItCannotWin) {
    AutoplayBot::Options options;
    options.firstLevel = 2;
    options.lastLevel = 3;
    options.levelTimeLimit = 8;
    AutoplayBot bot(options, Report());
    Open(2);
    ASSERT_TRUE(Play(bot, 20));
    EXPECT_EQ(bot.State(), AutoplayBot::Outcome::NotWon);
    ASSERT_EQ(bot.Results().size(), 1u) << "no level after the one lost";
    const AutoplayBot::LevelResult& r = bot.Results()[0];
    EXPECT_FALSE(r.won);
    EXPECT_NEAR(r.seconds, 8, 0.05);
    EXPECT_GE(r.drags, 3) << "it kept trying";
    EXPECT_EQ(Progress().GetIndexLevel(), 2);
    EXPECT_EQ(AutoplayTestDoll::Breaks, 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "level 2 template 2: NOT WON after 8.0 s");
    EXPECT_FALSE(bot.Touching()) << "the finger is lifted";
}

// Only the far ball breaks this doll and a decoy crate is nearer; the level's plan names the
// ball, so the first drag wins. Winning the last level of the range ends the run.
TEST_F(Autoplay, FollowsTheLevelsPlanFirst) {
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = 3;
    options.levelTimeLimit = 20;
    AutoplayBot bot(options, Report());
    Open(3);
    ASSERT_TRUE(Play(bot, 30));
    ASSERT_EQ(bot.State(), AutoplayBot::Outcome::AllWon);
    EXPECT_EQ(bot.Results()[0].drags, 1);
    EXPECT_EQ(Progress().GetIndexLevel(), 4);
}

// Without plans the same level is played by the bot's own rules: the nearer decoy first.
TEST_F(Autoplay, WithoutPlansTheBotPlaysItsOwnDrags) {
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = 3;
    options.levelTimeLimit = 40;
    options.usePlans = false;
    AutoplayBot bot(options, Report());
    Open(3);
    ASSERT_TRUE(Play(bot, 60));
    ASSERT_EQ(bot.Results().size(), 1u);
    const AutoplayBot::LevelResult& r = bot.Results()[0];
    EXPECT_GE(r.drags, 2) << lines[0];
    EXPECT_FALSE(r.hasPlan);
    EXPECT_EQ(r.planDrags, 0);
    EXPECT_TRUE(h->Log().ContainsSubstring("OnFingerDown Crate")) << "the decoy, nearest the doll";
}

// The ball hangs over the doll until something lands on the plate: the plan drags the crate onto
// it and waits for the ball to move before it goes on; the wait is logged as a necessary step.
TEST_F(Autoplay, APlanStepWaitsForItsEventAndLogsIt) {
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = 4;
    options.levelTimeLimit = 20;
    AutoplayBot bot(options, Report());
    Open(4);
    ASSERT_TRUE(Play(bot, 30));
    ASSERT_EQ(bot.State(), AutoplayBot::Outcome::AllWon) << lines[0];
    const AutoplayBot::LevelResult& r = bot.Results()[0];
    EXPECT_EQ(r.drags, 1);
    EXPECT_TRUE(r.hasPlan);
    EXPECT_EQ(r.planDrags, 1);
    ASSERT_EQ(r.steps.size(), 1u);
    EXPECT_EQ(r.steps[0].step, 1);
    EXPECT_EQ(r.steps[0].what, "Ball moved 0.3 m");
    EXPECT_TRUE(r.steps[0].happened);
    EXPECT_LT(r.steps[0].seconds, r.seconds);
    EXPECT_TRUE(h->Log().ContainsSubstring("autoplay: level 4 step 1: Ball moved 0.3 m at "));
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex(R"(level 4 template 4: won in \d+\.\d s game time, 1 drags, none)")))
        << lines[0];
}

// The game's own cannon: the plan drops the boulder on its plate and waits for the ball it fires.
TEST_F(Autoplay, APlanWaitsForTheBallTheCannonFires) {
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = 6;
    options.levelTimeLimit = 20;
    AutoplayBot bot(options, Report());
    Open(6);
    ASSERT_TRUE(Play(bot, 30));
    ASSERT_EQ(bot.Results().size(), 1u);
    const AutoplayBot::LevelResult& r = bot.Results()[0];
    ASSERT_EQ(r.steps.size(), 1u) << lines[0];
    EXPECT_EQ(r.steps[0].what, "CannonBall(Clone) spawned");
    EXPECT_TRUE(r.steps[0].happened) << lines[0];
    EXPECT_TRUE(r.won) << lines[0];
    EXPECT_EQ(r.drags, r.planDrags) << "the ball breaks the doll: " << lines[0];
}

// The first step waits for the crate to go, which never happens: it times out; the second only
// waits. Then the plan has run out and the bot's own drags win, which the line tells.
TEST_F(Autoplay, AWaitThatNeverComesTimesOutAndTheBotFallsBackToItsOwnDrags) {
    AutoplayBot::Options options;
    options.firstLevel = options.lastLevel = 5;
    options.levelTimeLimit = 30;
    AutoplayBot bot(options, Report());
    Open(5);
    ASSERT_TRUE(Play(bot, 40));
    ASSERT_EQ(bot.State(), AutoplayBot::Outcome::AllWon) << lines[0];
    const AutoplayBot::LevelResult& r = bot.Results()[0];
    EXPECT_EQ(r.planDrags, 1);
    EXPECT_GE(r.drags, 2);
    ASSERT_EQ(r.steps.size(), 2u);
    EXPECT_EQ(r.steps[0].what, "Crate destroyed");
    EXPECT_FALSE(r.steps[0].happened);
    EXPECT_EQ(r.steps[1].what, "waited 1.5 s");
    EXPECT_TRUE(r.steps[1].happened);
    EXPECT_GE(r.steps[1].seconds - r.steps[0].seconds, 1.5 - 1e-6);
    EXPECT_GE(r.killDrag, 0);
    EXPECT_TRUE(
        h->Log().ContainsSubstring("autoplay: level 5 step 1: timed out waiting for Crate destroyed"));
    const std::string own = std::to_string(r.drags - 1);
    EXPECT_TRUE(Has(lines[0], ", " + std::to_string(r.drags) + " drags (plan 1 + " + own + " own), none"))
        << lines[0];
}

// A drag lasts the same game time whatever the frame time: press to release is the travel and
// the hold, 0.5 s and 4/60 s for a plan step.
TEST_F(Autoplay, GesturesLastTheSameTimeAtEveryFrameTime) {
    for (double frameTime : {1.0 / 30, 1.0 / 60, 1.0 / 120}) {
        SCOPED_TRACE(frameTime);
        AutoplayBot::Options options;
        options.firstLevel = options.lastLevel = 3;
        AutoplayBot bot(options, Report());
        Open(3);
        double down = -1, up = -1;
        int key = 0;
        Fingers::OnFingerDown().Add(&key, [&](const Finger&) {
            if (down < 0) down = Time::UnscaledTime();
        });
        Fingers::OnFingerUp().Add(&key, [&](const Finger&) {
            if (up < 0) up = Time::UnscaledTime();
        });
        ASSERT_TRUE(h->RunUntil(
            [&] {
                bot.Step();
                return up >= 0;
            },
            10, frameTime));
        Fingers::OnFingerDown().Remove(&key);
        Fingers::OnFingerUp().Remove(&key);
        ASSERT_GE(down, 0);
        ASSERT_GT(up, down);
        EXPECT_NEAR(up - down, 0.5 + 4.0 / 60, 1e-3);
        TearDown();
        SetUp();
    }
}

TEST(AutoplayLine, NamesTheKillerAndTheDragsTheBotAddedToThePlan) {
    struct Case {
        bool hasPlan;
        int drags, planDrags;
        const char* killer;
        const char* line;
    } cases[] = {
        {true, 4, 3, "Saw/Blade",
         "level 18 template 18: won in 6.1 s game time, 4 drags (plan 3 + 1 own), touch by Saw/Blade"},
        {true, 3, 3, "CannonBall(Clone)",
         "level 18 template 18: won in 6.1 s game time, 3 drags, touch by CannonBall(Clone)"},
        {false, 2, 0, "", "level 18 template 18: won in 6.1 s game time, 2 drags, touch"},
        {true, 2, 0, "Bat",
         "level 18 template 18: won in 6.1 s game time, 2 drags (plan 0 + 2 own), touch by Bat"},
    };
    for (const Case& c : cases) {
        AutoplayBot::LevelResult r;
        r.level = r.templateIndex = 18;
        r.won = true;
        r.seconds = 6.1;
        r.drags = c.drags;
        r.planDrags = c.planDrags;
        r.hasPlan = c.hasPlan;
        r.death = DestroyStatement::TouchDestroy;
        r.killer = c.killer;
        EXPECT_EQ(AutoplayBot::Line(r), c.line);
    }
}

// Asked to go on, the bot leaves a level it cannot win for the next one, which it wins; the
// run still ends not won.
TEST_F(Autoplay, GoesOnAfterALevelItCannotWinWhenAsked) {
    AutoplayBot::Options options;
    options.firstLevel = 2;
    options.lastLevel = 3;
    options.levelTimeLimit = 8;
    options.goOnAfterLoss = true;
    AutoplayBot bot(options, Report());
    Open(2);
    ASSERT_TRUE(Play(bot, 60));
    EXPECT_EQ(bot.State(), AutoplayBot::Outcome::NotWon);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "level 2 template 2: NOT WON after 8.0 s");
    EXPECT_TRUE(bot.Results()[1].won) << lines[1];
    EXPECT_EQ(bot.Results()[1].level, 3);
    EXPECT_EQ(Progress().GetIndexLevel(), 4);
}

TEST_F(Autoplay, GoesOnToTheNextLevelAfterAWinAndReportsEach) {
    AutoplayBot::Options options;
    options.firstLevel = 1;
    options.lastLevel = 2;
    options.levelTimeLimit = 15;
    AutoplayBot bot(options, Report());
    Open(1);
    ASSERT_TRUE(Play(bot, 60));
    EXPECT_EQ(bot.State(), AutoplayBot::Outcome::NotWon);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(bot.Results()[0].won);
    EXPECT_EQ(lines[1], "level 2 template 2: NOT WON after 15.0 s");
    EXPECT_EQ(Progress().GetIndexLevel(), 2);
}

// A prop kind with a strategy of its own is played by it; every other prop is pulled into the doll.
TEST(AutoplayStrategies, TheNewestStrategyThatClaimsAPropGivesItsMoves) {
    Harness h;
    GameObject* doll = GameObject::Create("StrategyDoll");
    GameObject* lever = GameObject::Create("StrategyLever");
    GameObject* crate = GameObject::Create("StrategyCrate");
    AutoplayStrategy::Register("pull the lever down", [](GameObject* p) { return p->Name() == "StrategyLever"; },
                               [](GameObject* p, GameObject*, std::vector<AutoplayMove>& out) {
                                   out.push_back({p, nullptr, p->GetTransform()->Position() + Vector3{0, -2, 0}});
                               });
    std::vector<AutoplayMove> moves;
    AutoplayStrategy::MovesFor(lever, doll, moves);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].target, nullptr);
    EXPECT_FLOAT_EQ(moves[0].point.y, -2);
    EXPECT_EQ(AutoplayStrategy::NameFor(lever), "pull the lever down");
    moves.clear();
    AutoplayStrategy::MovesFor(crate, doll, moves);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].target, doll);
    EXPECT_EQ(AutoplayStrategy::NameFor(crate), "into the doll");
}

// The game's own give-way props and the roped doll are played by their tricks: the ladder pulled
// out from under the doll, the container flung far past it, the doll pulled down on its rope.
TEST(AutoplayStrategies, TheGamesGiveWayPropsAndTheRopedDollHaveMovesOfTheirOwn) {
    Harness h;
    ASSERT_TRUE(h.LoadScene("Samples/PropsGiveWay"));
    h.Frame();
    GameObject* doll = FindObjectOfType<RagdollController>()->GetGameObject();
    std::vector<std::string> names;
    for (ItemController* prop : FindObjectsOfType<ItemController>()) {
        names.push_back(AutoplayStrategy::NameFor(prop->GetGameObject()));
        std::vector<AutoplayMove> moves;
        AutoplayStrategy::MovesFor(prop->GetGameObject(), doll, moves);
        ASSERT_GE(moves.size(), 2u) << names.back();
        EXPECT_EQ(moves.back().target, doll) << "and then the plain pull";
        EXPECT_GT(Vector3::Distance(moves[0].point, prop->GetTransform()->Position()), 2.4f) << names.back();
    }
    EXPECT_NE(std::find(names.begin(), names.end(), "ladder: pull it out from under the doll"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "hanging container: pull it loose past the doll"), names.end());
    EXPECT_FALSE(AutoplayStrategy::Claimed(doll)) << "a doll on no rope";

    ASSERT_TRUE(h.LoadScene("Samples/PropsRope"));
    h.Frame();
    doll = FindObjectOfType<RagdollController>()->GetGameObject();
    ASSERT_TRUE(AutoplayStrategy::Claimed(doll));
    std::vector<AutoplayMove> moves;
    AutoplayStrategy::MovesFor(doll, doll, moves);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_LT(moves[0].point.y, doll->GetTransform()->Position().y - 3) << "pulled down";
}

TEST(AutoplayPlanSteps, AStepThatCannotBePlayedIsAnErrorNamingIt) {
    struct Case {
        std::function<void(AutoplayPlan::Step&)> edit;
        const char* error; // empty: valid
    } cases[] = {
        {[](AutoplayPlan::Step&) {}, ""},
        {[](AutoplayPlan::Step& s) { s.wait = "spawned", s.name = "CannonBall(Clone)"; }, ""},
        {[](AutoplayPlan::Step& s) { s.wait = "lit"; }, "steps[1]: wait 'lit' is none of"},
        {[](AutoplayPlan::Step& s) { s.wait = "spawned"; },
         "steps[1]: wait 'spawned' needs the object's name"},
        {[](AutoplayPlan::Step& s) { s.hold = -1; }, "steps[1]: hold must be a number of at least 0"},
        {[](AutoplayPlan::Step& s) { s.travel = 0; }, "steps[1]: travel must be above 0 seconds"},
        {[](AutoplayPlan::Step& s) { s.holdUntil = true; }, "steps[1]: holdUntil needs a wait"},
    };
    for (const Case& c : cases) {
        AutoplayPlan plan;
        plan.steps.resize(2);
        c.edit(plan.steps[1]);
        EXPECT_EQ(plan.ValidateFields().rfind(c.error, 0), 0u) << plan.ValidateFields();
        if (!*c.error) {
            EXPECT_EQ(plan.ValidateFields(), "");
        }
    }
}

struct FlagCase {
    const char* args;
    const char* error; // part of the one-line error
};

TEST(AutoplayFlags, BadLevelRangesAreOneLineErrorsWithExitTwo) {
    testsupport::TempDir dir("ragdoll-autoplay-flags");
    const FlagCase cases[] = {
        {"--autoplay --levels", "--levels needs a range A-B"},
        {"--autoplay --levels 3", "expected A-B"},
        {"--autoplay --levels 0-4", "expected A-B"},
        {"--autoplay --levels 5-4", "expected A-B"},
        {"--autoplay --levels -1-4", "expected A-B"},
        {"--autoplay --levels 1-x", "expected A-B"},
        {"--autoplay --levels 1-2-3", "expected A-B"},
        {"--autoplay --levels 1-99999999999", "expected A-B"},
        {"--levels 1-10", "--levels works only with --autoplay"},
        {"--autoplay --level 3", "cannot be combined"},
        {"--no-plans", "--no-plans works only with --autoplay"},
    };
    for (const FlagCase& c : cases) {
        testsupport::ProgramRun r = testsupport::RunRagdoll("--headless --frames 1 --data-dir " + dir.Path().string() + " " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_EQ(testsupport::Lines(r.output), 1u) << c.args << "\n" << r.output;
        EXPECT_TRUE(testsupport::Has(r.output, c.error)) << c.args << "\n" << r.output;
    }
}

} // namespace
