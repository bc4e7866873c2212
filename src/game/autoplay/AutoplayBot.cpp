#include "game/autoplay/AutoplayBot.h"

#include "game/autoplay/AutoplayPlan.h"
#include "game/autoplay/AutoplayStrategy.h"
#include "game/common/Const.h"
#include "game/common/GameplayEvents.h"
#include "game/common/LogText.h"
#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/ObjectControllerBase.h"

#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EventBus.h"
#include "platform/core/Layers.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/FingerInput.h"
#include "platform/input/Fingers.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <limits>

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

namespace {

// Seconds the finger waits after the level is in place, so the camera has been handed over.
constexpr double FIRST_WAIT = 0.6;
// After a release: real seconds for the physics to play out, and game seconds (slow motion
// stretches a hit).
constexpr double SETTLE_REAL = 1.5;
constexpr double SETTLE_GAME = 1.0;
// Real seconds after which a settle ends even when game time stands still.
constexpr double SETTLE_REAL_MAX = 6;
// Real seconds with nothing to drag on screen before the bot taps the replay button.
constexpr double IDLE_REPLAY = 2;
// The HUD button that starts the level again, by the name the gameplay screen gives it.
constexpr const char* REPLAY_BUTTON = "ReplayButton";
// Seconds the finger stays at the end of a drag before it lifts, still pulling: a flick, then
// longer holds for heavy or weakly pulled props.
constexpr double HOLD_SECONDS[] = {4.0 / 60, 0.5, 1.0};
// A wait that has this little left is over: sums of frame times are not exact.
constexpr double TIME_SLACK = 1e-6;

// A gesture is timed in frames of a steady 60 fps screen, at least one; the finger follows the
// real time gone by, so at any frame rate (or with uneven frames) it is where it would be at 60.
constexpr double GESTURE_FRAME = 1.0 / 60;
int FramesFor(double seconds) {
    return std::max(1, static_cast<int>(std::lround(seconds / GESTURE_FRAME)));
}
// Real seconds gone by, in 60 fps frames; a sum of steady frames (single-precision frame times)
// comes out whole.
double FramesIn(double seconds) {
    const double frames = seconds / GESTURE_FRAME;
    const double whole = std::round(frames);
    return std::abs(frames - whole) < 1e-3 ? whole : frames;
}
// A level whose game time stands still (time scale 0) is given up after this many times the
// game-time limit in real time.
constexpr double REAL_LIMIT_FACTOR = 5;

// What the object looks like on screen: its mesh renderers, or its origin when it has none.
bool VisibleBounds(GameObject* object, Bounds& out) {
    std::vector<Renderer*> renderers;
    object->GetComponentsInChildren<Renderer>(renderers);
    bool any = false;
    for (Renderer* r : renderers) {
        // The rubber band and the finger marker are not the object.
        if (!r->IsVisible() || (!dynamic_cast<MeshRenderer*>(r) && !dynamic_cast<SkinnedMeshRenderer*>(r))) continue;
        Bounds b = r->WorldBounds();
        if (!any) out = b;
        else out.Encapsulate(b);
        any = true;
    }
    if (!any) out = Bounds(object->GetTransform()->Position(), Vector3::zero());
    return true;
}

Vector3 Middle(GameObject* object) {
    Bounds b;
    VisibleBounds(object, b);
    return b.center;
}

// Pixels and depth through the main camera; false when behind it or off screen.
bool ToScreen(Vector3 world, Vector2& out) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Vector3 p = camera->WorldToScreenPoint(world);
    out = {p.x, p.y};
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= Screen::Width() && p.y <= Screen::Height();
}

// The rectangle the object covers on screen.
bool ScreenRect(GameObject* object, Vector2& lo, Vector2& hi) {
    Camera* camera = Camera::Main();
    if (!camera) return false;
    Bounds b;
    VisibleBounds(object, b);
    const Vector3 mn = b.Min(), mx = b.Max();
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        Vector3 p = camera->WorldToScreenPoint(corner);
        if (p.z <= 0) continue;
        Vector2 q{p.x, p.y};
        lo = first ? q : Vector2{std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = first ? q : Vector2{std::max(hi.x, q.x), std::max(hi.y, q.y)};
        first = false;
    }
    return !first;
}

// Added to the level number to seed each level's sparks, debris and spawns.
constexpr int LEVEL_SEED = 20261223;

// The level's own seed; wraps rather than overflows for level numbers near the largest integer.
int SeedFor(int level) {
    return static_cast<int>(static_cast<unsigned>(LEVEL_SEED) + static_cast<unsigned>(level));
}

// Kept off the edges, so a flung object stays in view.
Vector2 ClampToScreen(Vector2 p) {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float mx = w * 0.06f, my = h * 0.06f;
    return {Mathf::Clamp(p.x, mx, w - mx), Mathf::Clamp(p.y, my, h - my)};
}

// Draggable objects on screen now: the doll (the draggable on the doll layer) and the props.
struct Draggables {
    GameObject* doll = nullptr;
    std::vector<GameObject*> props;
};

Draggables FindDraggables() {
    Draggables d;
    const int dollLayer = LayerMask::NameToLayer(Const::LayerDoll);
    for (ObjectControllerBase* c : FindObjectsOfType<ObjectControllerBase>()) {
        GameObject* go = c->GetGameObject();
        Vector2 screen;
        if (!c->Enabled() || !c->_canDrag || !ToScreen(Middle(go), screen)) continue;
        if (go->Layer() == dollLayer && !d.doll) d.doll = go;
        else if (std::find(d.props.begin(), d.props.end(), go) == d.props.end()) d.props.push_back(go);
    }
    return d;
}

// The dog is breaking (burning, shocked, blown apart) or was just hit: a player watches rather
// than drags on. After a kill by contact the doll stays latched until the level ends.
bool DollBreaking(GameObject* level) {
    auto* doll = level ? level->GetComponentInChildren<RagdollController>() : nullptr;
    return doll && (doll->IsDestroy() || doll->IsCollision());
}

int JointsIntact(GameObject* object) {
    std::vector<Joint*> joints;
    object->GetComponentsInChildren<Joint>(joints);
    int n = 0;
    for (Joint* j : joints)
        n += !j->IsBroken();
    return n;
}

std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> out;
    if (Engine* e = Engine::Current())
        e->ForEachWorldObject([&](GameObject* go) {
            if (!go->IsDestroyMarked() && go->Name() == name) out.push_back(go);
        });
    return out;
}

int TemplateOf(const std::string& levelName, int level) {
    auto at = levelName.find("LevelStage_");
    if (at != std::string::npos) {
        int t = std::atoi(levelName.c_str() + at + 11);
        if (t > 0) return t;
    }
    return (level - 1) % 40 + 1;
}

} // namespace

AutoplayBot::AutoplayBot(Options options, std::function<void(const std::string&)> report)
    : _options(options), _report(std::move(report)), _level(options.firstLevel) {
    if (!_report)
        _report = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
    EventBus<GameplayEvents>::Add(this, [this](const GameplayEvents& e) {
        if (e.EventType == GameplayEventType::WinGame) OnWinGame();
    });
}

AutoplayBot::~AutoplayBot() {
    EventBus<GameplayEvents>::Remove(this);
    if (_phase != Phase::Waiting) FingerInput::QueueUp(_options.fingerId);
}

const char* AutoplayBot::DeathName(DestroyStatement kind) {
    switch (kind) {
    case DestroyStatement::TouchDestroy: return "touch";
    case DestroyStatement::CollisionDestroy: return "collision";
    case DestroyStatement::ElectricDestroy: return "electric";
    case DestroyStatement::Explosion: return "explosion";
    case DestroyStatement::BurnDestroy: return "burning";
    default: return "none";
    }
}

int AutoplayBot::LevelSeed(int level) {
    return SeedFor(level);
}

std::string AutoplayBot::Line(const LevelResult& r) {
    char buf[160];
    if (!r.won) {
        std::snprintf(buf, sizeof buf, "level %d template %d: NOT WON after %.1f s", r.level, r.templateIndex, r.seconds);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "level %d template %d: won in %.1f s game time, %d drags", r.level,
                  r.templateIndex, r.seconds, r.drags);
    std::string line = buf;
    if (r.hasPlan && r.drags > r.planDrags)
        line +=
            " (plan " + std::to_string(r.planDrags) + " + " + std::to_string(r.drags - r.planDrags) + " own)";
    line += ", ";
    line += DeathName(r.death);
    if (!r.killer.empty()) line += " by " + r.killer;
    return line;
}

void AutoplayBot::OnWinGame() {
    if (_inLevel) _winSeen = true;
}

void AutoplayBot::BeginLevel(GamePlayController* gameplay) {
    _inLevel = true;
    _waitingTime = 0;
    _levelObject = gameplay->CurrentLevel();
    _templateIndex = TemplateOf(_levelObject->Name(), _level);
    _gameTime = _realTime = 0;
    _drags = 0;
    _planDrags = 0;
    auto* plan = _options.usePlans ? _levelObject->GetComponent<AutoplayPlan>() : nullptr;
    _hasPlan = plan && !plan->steps.empty();
    _killDrag = 0;
    _killSeconds = 0;
    _killer.clear();
    _killerComponent.clear();
    _stepEvents.clear();
    _await = Await{};
    _winSeen = false;
    _planStep = 0;
    _attempt = 0;
    _idle = 0;
    _phase = Phase::Waiting;
    _waitReal = FIRST_WAIT;
    _waitGame = 0;
    _death = DestroyStatement::None;
    _cardSeen = false;
    _pelvisInView = true;
    _worstShare = 1;
    _viewFrames = 0;
    // A level already in place when the bot came: seeded from here on.
    if (!_seeded) Random::InitState(SeedFor(_level));
    // Built while the game stood still (under an ad): alone, a frame of game time passes
    // between the seeding and the build, which the step phase makes up for when play resumes.
    _resumePending = _seeded && Time::TimeAsDouble() == _preparedAt;
    _cameraWait = false;
    _seeded = false;
    _beganAt = Time::TimeAsDouble();
}

void AutoplayBot::FinishLevel(bool won) {
    Lift();
    LevelResult r;
    r.level = _level;
    r.templateIndex = _templateIndex;
    r.won = won;
    r.seconds = _gameTime;
    r.drags = _drags;
    r.death = _death;
    r.pelvisInView = _pelvisInView;
    r.worstShareInView = _worstShare;
    r.viewFrames = _viewFrames;
    r.killer = _killer;
    r.killerComponent = _killerComponent;
    r.hasPlan = _hasPlan;
    r.planDrags = _planDrags;
    r.killDrag = _killDrag;
    r.killSeconds = _killSeconds;
    r.steps = _stepEvents;
    _results.push_back(r);
    _report(Line(r));
    _inLevel = false;
    _levelObject = nullptr;
    if (!won) _anyLost = true;
    if (!won && _options.goOnAfterLoss && _level < _options.lastLevel) {
        SkipToNextLevel();
        return;
    }
    if (!won) _outcome = Outcome::NotWon;
    else if (_level >= _options.lastLevel)
        _outcome = _anyLost ? Outcome::NotWon : Outcome::AllWon;
    else ++_level;
}

void AutoplayBot::SkipToNextLevel() {
    ++_level;
    UserDataLevelManager::Instance().SetLevelIndex(_level);
    // As for a run that starts there: the tutorial levels before it count as won.
    if (_level > 1) PlayerPrefs::SetInt(Const::Tutorial_Level_1, 1);
    if (_level > 2) PlayerPrefs::SetInt(Const::Tutorial_Level_2, 2);
    Tessarine::ScenesManager::Manager::Load(GamePlayController::GAMEPLAY_SCENE_NAME);
}

void AutoplayBot::Abandon() {
    if (_outcome != Outcome::Playing) return;
    if (_inLevel) FinishLevel(false);
    _outcome = Outcome::NotWon;
}

void AutoplayBot::Lift() {
    if (_phase != Phase::Waiting) FingerInput::QueueUp(_options.fingerId, _finger);
    _phase = Phase::Waiting;
    _waitReal = SETTLE_REAL;
    _waitGame = SETTLE_GAME;
}

void AutoplayBot::PrepareScreen(GamePlayController* gameplay) {
    // A new gameplay screen, its level not built yet: the level starts from the same random
    // stream and physics step phase whichever level came before it.
    if (gameplay && !gameplay->CurrentLevel() && _preparedFor.Get() != gameplay) {
        _preparedFor = gameplay;
        Random::InitState(SeedFor(_level));
        Time::RestartFixedSteps();
        _preparedAt = Time::TimeAsDouble();
        _seeded = true;
    }
}

void AutoplayBot::Step() {
    if (_outcome != Outcome::Playing) return;
    GamePlayController* gameplay = GamePlayController::Instance();
    // A full-screen ad covers the level: the player waits for it to go, and so does the level's
    // clock (a level plays the same with or without an ad before it).
    auto* ads = VarkoGames::VarkoAdsManager::API::VarkoAdsManager::Instance();
    const bool adUp = ads->IsShowingInterstitial() || ads->IsShowingRewarded() || ads->IsShowingOpenAd();

    if (!_inLevel) {
        PrepareScreen(gameplay);
        // Between levels: wait for the screen that plays the next one.
        if (gameplay && gameplay->CurrentLevel() && gameplay->CurrentLevelIndex() == _level) {
            BeginLevel(gameplay);
        } else {
            // A level that never comes (no template, a screen that does not build) is not won.
            _waitingTime += Time::UnscaledDeltaTime();
            if (_waitingTime >= _options.levelTimeLimit) {
                _inLevel = true;
                _templateIndex = TemplateOf({}, _level);
                _gameTime = 0;
                _drags = _planDrags = 0;
                _hasPlan = false;
                _death = DestroyStatement::None;
                _killer.clear();
                _killerComponent.clear();
                _stepEvents.clear();
                _await = Await{};
                FinishLevel(false);
            }
            return;
        }
    } else if (adUp) {
        _realTime += Time::UnscaledDeltaTime();
    } else {
        // The level's clock stops at the win card: what follows (an advertisement, the fade) is
        // not the level's.
        GameManager* shown = gameplay ? gameplay->GameManger() : nullptr;
        if (!shown || !shown->CompleteShown()) _gameTime += Time::DeltaTime();
        _realTime += Time::UnscaledDeltaTime();
    }

    // Won: the event came and the next level number is stored. The largest level number stays
    // as it is, so there the rebuilt screen shows the win was taken.
    const bool advanced = UserDataLevelManager::Instance().GetIndexLevel() > _level;
    const bool keptAtMax = _level == std::numeric_limits<std::int32_t>::max() && gameplay &&
                           gameplay->CurrentLevel() && gameplay->CurrentLevel() != _levelObject.Get();
    if (_winSeen && (advanced || keptAtMax)) {
        FinishLevel(true);
        // The next level's screen may already be up, its level to be built by the coming frame:
        // seeded now, as it would be were it played alone.
        if (_outcome == Outcome::Playing) PrepareScreen(gameplay);
        return;
    }
    // The win is taken under the ad too: the next level's screen may be built behind it, and is
    // seeded first as when played alone.
    if (adUp) return;
    if (_gameTime >= _options.levelTimeLimit || _realTime >= _options.levelTimeLimit * REAL_LIMIT_FACTOR) {
        FinishLevel(false);
        return;
    }
    WatchTheBreak();
    WatchAwait();
    if (!gameplay || !gameplay->CurrentLevel() || _winSeen) return;
    // The screen was rebuilt without a win (a replay): the same level goes on, and so does its clock.
    if (gameplay->CurrentLevel() != _levelObject.Get()) {
        if (gameplay->CurrentLevelIndex() != _level) return;
        Lift();
        _levelObject = gameplay->CurrentLevel();
        _planStep = 0;
        _await = Await{};
        _waitReal = FIRST_WAIT;
        return;
    }
    if (_resumePending && Time::TimeScale() > 0) {
        _resumePending = false;
        _cameraWait = true;
        const double frame =
            std::min(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime()) * Time::TimeScale();
        if (Time::FixedDeltaTime() > 0) Time::SetFixedStepPhase(frame / Time::FixedDeltaTime());
    }
    GameManager* manager = gameplay->GameManger();
    if (!manager || !manager->GameCamera() || !Camera::Main()) return;
    // The camera comes a fixed real time after the build, which under an ad passed with the game
    // paused: the level first plays the game time it plays alone before the camera comes.
    if (_cameraWait) {
        if (Time::TimeScale() > 0 &&
            Time::TimeAsDouble() - _beganAt < GamePlayController::CAMERA_DELAY - 1e-4)
            return;
        _cameraWait = false;
    }

    switch (_phase) {
    case Phase::Waiting: {
        _waitReal -= Time::UnscaledDeltaTime();
        _waitGame -= Time::DeltaTime();
        const bool settled = _waitReal <= 0 && (_waitGame <= 0 || _waitReal <= SETTLE_REAL - SETTLE_REAL_MAX);
        if (!settled) return;
        if (DollBreaking(gameplay->CurrentLevel())) {
            _waitReal = 0.25;
            return;
        }
        if (AwaitPending()) return;
        Gesture g;
        Vector2 press;
        const Next next = NextGesture(g);
        if (next == Next::Wait) return;
        if (next == Next::None || !PressPoint(g, press)) {
            // A plan step that cannot be pressed waits for nothing.
            if (next == Next::Drag && g.fromPlan) _await = Await{};
            // Nothing left to drag on screen: start the level again, as a player would.
            _idle += 0.25;
            if (_idle >= IDLE_REPLAY && TapReplay()) _idle = 0;
            else _waitReal = 0.25;
            return;
        }
        _idle = 0;
        _gesture = g;
        _start = _finger = press;
        _clock = 0;
        _moveFrames = FramesFor(g.travel);
        _holdFrames = FramesFor(g.hold);
        FingerInput::QueueDown(_options.fingerId, press);
        ++_drags;
        _planDrags += g.fromPlan;
        _phase = Phase::Moving;
        return;
    }
    case Phase::Moving: {
        _clock += Time::UnscaledDeltaTime();
        const double frames = FramesIn(_clock);
        const bool arrived = frames >= _moveFrames;
        const float t =
            static_cast<float>(std::min<double>(frames, _moveFrames)) / static_cast<float>(_moveFrames);
        // Ease in and out, as a finger speeds up and slows down.
        const float s = t * t * (3 - 2 * t);
        const Vector2 end = AimPoint(_gesture, _start);
        // An arc lifts the object over what stands between it and the target.
        const float lift = _gesture.arc * static_cast<float>(Screen::Height()) * std::sin(Mathf::PI * t);
        _finger = ClampToScreen(_start + (end - _start) * s + Vector2{0, lift});
        FingerInput::QueueMove(_options.fingerId, _finger);
        if (arrived) {
            _phase = Phase::Holding;
            _clock = 0;
            // The step's time-out runs from the end of its drag.
            if (_gesture.fromPlan && _await.active && !_await.released) {
                _await.released = true;
                _await.releasedAt = _gameTime;
            }
        }
        return;
    }
    case Phase::Tapping:
        FingerInput::QueueUp(_options.fingerId, _finger);
        _phase = Phase::Waiting;
        _waitReal = FIRST_WAIT;
        _waitGame = 0;
        return;
    case Phase::Holding:
        _finger = ClampToScreen(AimPoint(_gesture, _start));
        const bool holdOn = FramesIn(_clock += Time::UnscaledDeltaTime()) < _holdFrames ||
                            (_gesture.holdUntil && _await.active && !_await.happened &&
                             _gameTime - _await.releasedAt < _await.timeout);
        if (holdOn) {
            FingerInput::QueueMove(_options.fingerId, _finger);
            return;
        }
        Lift();
        return;
    }
}

AutoplayBot::Next AutoplayBot::NextGesture(Gesture& out) {
    GamePlayController* gameplay = GamePlayController::Instance();
    GameObject* level = gameplay ? gameplay->CurrentLevel() : nullptr;
    if (!level) return Next::None;

    // The level's authored steps come first, once each; a step whose object is gone is skipped.
    AutoplayPlan* plan = _options.usePlans ? level->GetComponent<AutoplayPlan>() : nullptr;
    while (plan && _planStep < plan->steps.size()) {
        const int index = static_cast<int>(_planStep);
        const AutoplayPlan::Step& step = plan->steps[_planStep++];
        GameObject* object = step.object.Get();
        if (!object) {
            if (step.wait.empty()) continue;
            // Only a wait: its time-out runs from now.
            BeginAwait(step, index, nullptr);
            _await.released = true;
            _await.releasedAt = _gameTime;
            return Next::Wait;
        }
        if (!object->ActiveInHierarchy()) continue;
        out = Gesture{};
        out.object = object;
        out.target = step.target;
        out.toObject = static_cast<bool>(step.target);
        out.point = step.point;
        out.press = step.press;
        out.overshoot = step.overshoot;
        out.travel = step.travel;
        out.hold = step.hold;
        out.arc = step.arc;
        out.fromPlan = true;
        out.holdUntil = step.holdUntil;
        if (!step.wait.empty()) BeginAwait(step, index, object);
        return Next::Drag;
    }

    Draggables d = FindDraggables();
    if (d.props.empty() && !d.doll) return Next::None;
    // Props nearest the doll first: they are the ones a player tries.
    if (d.doll) {
        const Vector3 doll = Middle(d.doll);
        std::stable_sort(d.props.begin(), d.props.end(), [&](GameObject* a, GameObject* b) {
            return Vector3::Distance(Middle(a), doll) < Vector3::Distance(Middle(b), doll);
        });
    }
    // One round: every prop into the doll, then the doll into every prop; each round flings
    // harder and faster, and every other one aims high and presses elsewhere.
    struct Move {
        GameObject* object;
        GameObject* target;
        Vector3 point;
        bool toPoint;
    };
    std::vector<Move> moves;
    std::vector<AutoplayMove> propMoves;
    for (GameObject* p : d.props) AutoplayStrategy::MovesFor(p, d.doll, propMoves);
    for (const AutoplayMove& m : propMoves) moves.push_back({m.object, m.target, m.point, !m.target});
    if (d.doll && AutoplayStrategy::Claimed(d.doll)) {
        std::vector<AutoplayMove> dollMoves;
        AutoplayStrategy::MovesFor(d.doll, d.doll, dollMoves);
        for (const AutoplayMove& m : dollMoves) moves.push_back({m.object, m.target, m.point, !m.target});
    }
    if (d.doll)
        for (GameObject* p : d.props) moves.push_back({d.doll, p, {}, false});
    // Nothing to aim at (no doll on screen, or a doll alone): pull each object up and to the side.
    if (moves.empty())
        for (GameObject* o : d.props) moves.push_back({o, nullptr, {}, false});
    if (moves.empty()) moves.push_back({d.doll, nullptr, {}, false});

    const int round = _attempt / static_cast<int>(moves.size());
    const Move& m = moves[static_cast<std::size_t>(_attempt) % moves.size()];
    ++_attempt;
    out = Gesture{};
    out.object = m.object;
    out.target = m.target;
    out.toObject = m.target != nullptr;
    out.point = m.point;
    // No target and no point (a doll alone): pull it up and to the side.
    if (!m.target && !m.toPoint) out.point = Middle(m.object) + Vector3{round % 2 ? -3.0f : 3.0f, 3, 0};
    // Past the target by turns short and long, reaching further each round.
    static constexpr float OVERSHOOT[] = {1.0f, 1.4f, 0.8f, 1.8f, 1.2f, 2.4f};
    out.overshoot = OVERSHOOT[round % 6] + 0.3f * static_cast<float>(round / 6);
    // Quicker each round, from 36 frames' worth at 60 fps down to 18.
    out.travel = std::max(18, 36 - 6 * round) / 60.0;
    out.hold = HOLD_SECONDS[round % 3];
    out.arc = round % 2 == 1 ? 0.25f : 0.0f;
    out.alternatePress = round % 2 == 1;
    out.aimHigh = round % 2 == 1;
    return Next::Drag;
}

void AutoplayBot::BeginAwait(const AutoplayPlan::Step& step, int index, GameObject* object) {
    _await = Await{};
    _await.active = true;
    _await.step = index + 1;
    _await.kind = step.wait;
    _await.watch = step.watch ? step.watch.Get() : object;
    _await.watchName = _await.watch ? _await.watch->Name() : std::string("nothing");
    _await.name = step.name;
    _await.distance = step.distance;
    _await.seconds = step.seconds;
    _await.timeout = std::max<double>(step.timeout, step.wait == "seconds" ? step.seconds : 0);
    if (GameObject* w = _await.watch.Get()) {
        _await.from = w->GetTransform()->Position();
        _await.joints = JointsIntact(w);
    }
    if (step.wait == "spawned")
        for (GameObject* go : Named(step.name))
            _await.before.emplace_back(go);
}

std::string AutoplayBot::AwaitText() const {
    const Await& a = _await;
    if (a.kind == "seconds") return "waited " + FloatText(static_cast<float>(a.seconds)) + " s";
    if (a.kind == "spawned") return a.name + " spawned";
    if (a.kind == "moved") return a.watchName + " moved " + FloatText(a.distance) + " m";
    if (a.kind == "jointBroken") return "a joint of " + a.watchName + " broke";
    return a.watchName + " " + a.kind;
}

void AutoplayBot::WatchAwait() {
    Await& a = _await;
    if (!a.active || a.happened) return;
    GameObject* w = a.watch.Get();
    const bool gone = !w || w->IsDestroyMarked();
    bool now = false;
    if (a.kind == "seconds")
        now = a.released && _gameTime - a.releasedAt >= a.seconds - TIME_SLACK;
    else if (a.kind == "destroyed")
        now = gone;
    else if (a.kind == "inactive")
        now = gone || !w->ActiveInHierarchy();
    else if (a.kind == "active")
        now = !gone && w->ActiveInHierarchy();
    else if (a.kind == "moved")
        now = !gone && Vector3::Distance(w->GetTransform()->Position(), a.from) > a.distance;
    else if (a.kind == "jointBroken")
        now = a.joints > 0 && (gone || JointsIntact(w) < a.joints);
    else if (a.kind == "spawned")
        for (GameObject* go : Named(a.name)) {
            if (!go->ActiveInHierarchy()) continue;
            const bool old = std::any_of(a.before.begin(), a.before.end(),
                                         [&](const Ref<GameObject>& b) { return b.Get() == go; });
            now |= !old;
        }
    if (!now) return;
    a.happened = true;
    _stepEvents.push_back({a.step, AwaitText(), true, _gameTime});
    char at[32];
    std::snprintf(at, sizeof at, "%.1f", _gameTime);
    Debug::Log("autoplay: level " + std::to_string(_level) + " step " + std::to_string(a.step) + ": " +
               AwaitText() + " at " + at + " s game time (a necessary step)");
}

bool AutoplayBot::AwaitPending() {
    Await& a = _await;
    if (!a.active) return false;
    if (!a.happened) {
        if (!a.released || _gameTime - a.releasedAt < a.timeout) return true;
        _stepEvents.push_back({a.step, AwaitText(), false, _gameTime});
        Debug::Log("autoplay: level " + std::to_string(_level) + " step " + std::to_string(a.step) +
                   ": timed out waiting for " + AwaitText());
    }
    _await = Await{};
    return false;
}

void AutoplayBot::WatchTheBreak() {
    if (_cardSeen) return;
    GamePlayController* gameplay = GamePlayController::Instance();
    GameManager* manager = gameplay ? gameplay->GameManger() : nullptr;
    Camera* camera = Camera::Main();
    if (!manager || !camera) return;
    if (_death == DestroyStatement::None) {
        for (RagdollController* doll : FindObjectsOfType<RagdollController>())
            if (doll->KillKind() != DestroyStatement::None) {
                _death = doll->KillKind();
                _killer = doll->Killer().Name();
                _killerComponent = doll->Killer().component;
            }
        if (_death == DestroyStatement::None) return;
        _killDrag = _drags;
        _killSeconds = _gameTime;
    }
    if (manager->CompleteShown()) {
        _cardSeen = true;
        return;
    }
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    int inside = 0, limbs = 0;
    for (RagdollController* doll : FindObjectsOfType<RagdollController>()) {
        std::vector<Rigidbody*> bodies;
        doll->GetGameObject()->GetComponentsInChildren<Rigidbody>(bodies);
        for (Rigidbody* rb : bodies) {
            const Vector3 p = camera->WorldToScreenPoint(rb->Position());
            const bool in = p.z > 0 && p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h;
            ++limbs;
            inside += in;
            if (!in && rb->GetGameObject()->Name() == "Pelvis") _pelvisInView = false;
        }
    }
    if (limbs == 0) return;
    _worstShare = std::min(_worstShare, static_cast<float>(inside) / static_cast<float>(limbs));
    ++_viewFrames;
}

bool AutoplayBot::TapReplay() {
    GameObject* button = FindGameObject(REPLAY_BUTTON);
    auto* rect = button ? dynamic_cast<RectTransform*>(button->GetTransform()) : nullptr;
    if (!rect) return false;
    _finger = rect->ScreenRect().center();
    FingerInput::QueueDown(_options.fingerId, _finger);
    _phase = Phase::Tapping;
    return true;
}

bool AutoplayBot::PressPoint(const Gesture& g, Vector2& out) const {
    GameObject* object = g.object.Get();
    if (!object) return false;
    std::vector<Vector3> candidates;
    Bounds b;
    VisibleBounds(object, b);
    if (g.press != Vector3::zero()) candidates.push_back(b.center + g.press);
    if (g.alternatePress) candidates.push_back(object->GetTransform()->Position());
    candidates.push_back(b.center);
    candidates.push_back(b.center + Vector3{0, b.extents.y * 0.5f, 0});
    candidates.push_back(b.center - Vector3{0, b.extents.y * 0.5f, 0});
    if (!g.alternatePress) candidates.push_back(object->GetTransform()->Position());

    // A press on the doll where a prop covers it would pick the prop.
    std::vector<std::pair<Vector2, Vector2>> covers;
    if (object->Layer() == LayerMask::NameToLayer(Const::LayerDoll))
        for (GameObject* p : FindDraggables().props) {
            Vector2 lo, hi;
            if (ScreenRect(p, lo, hi)) covers.emplace_back(lo, hi);
        }
    for (const Vector3& world : candidates) {
        Vector2 p;
        if (!ToScreen(world, p)) continue;
        // HUD buttons are for people, not for the bot.
        if (Fingers::IsOverGui(p)) continue;
        bool covered = false;
        for (auto& [lo, hi] : covers) covered |= p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        if (covered) continue;
        out = p;
        return true;
    }
    return false;
}

Vector2 AutoplayBot::AimPoint(const Gesture& g, Vector2 start) const {
    Vector3 world = g.point;
    if (g.toObject) {
        GameObject* target = g.target.Get();
        // The target is gone: the finger stays where it is.
        if (!target) return _finger;
        Bounds b;
        VisibleBounds(target, b);
        world = b.center + Vector3{0, g.aimHigh ? b.extents.y * 0.5f : 0.0f, 0};
    }
    Camera* camera = Camera::Main();
    if (!camera) return start;
    Vector3 p = camera->WorldToScreenPoint(world);
    const Vector2 aim{p.x, p.y};
    return start + (aim - start) * g.overshoot;
}
