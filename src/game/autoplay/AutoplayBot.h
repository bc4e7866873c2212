// A player stand-in for --autoplay and tests: it looks at the gameplay screen (where draggable
// objects and the doll are, how big they look) and plays with one finger, queued through the same
// input feed as a touch screen: press on a prop, drag it into the doll over several frames, let
// go, wait for the physics; drag the doll into props; fling harder as attempts fail. Which drags
// a prop gets comes from its AutoplayStrategy; a level's AutoplayPlan, when it has one and plans
// are on, goes first, step by step, each waiting for what it names (logged as a necessary step),
// and the bot falls back to its own drags once the plan's steps ran out. Gestures are timed in
// seconds, so any frame time makes the same drags. It never reads how a prop kills or how much
// the doll takes before choosing, and never calls game code to win: a level counts as won once
// WinGame has been published and the next level saved. Afterwards it reports how the doll died
// and what killed it and, from the kill to the win card, whether the broken doll stayed in the
// camera's view. Each level starts from a random stream and physics step phase set by its
// number. Owned by its caller; main thread only; Step() once before every frame.
#pragma once

#include "game/autoplay/AutoplayPlan.h"
#include "game/common/DestroyStatement.h"

#include "game/level/GamePlayController.h"

#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>


class AutoplayBot {
public:
    struct Options {
        int firstLevel = 1;            // saved level number the run starts on
        int lastLevel = 10;            // the run ends after this level is won
        double levelTimeLimit = 120;   // seconds of game time per level before it counts as lost
        std::int64_t fingerId = 0;     // id the finger is queued with, as a touch screen numbers them
        bool usePlans = true;          // false: levels' plans are ignored, only the bot's own drags
        // A level not won is reported and the run goes on with the next one (saved as the player's
        // level); the run then ends NotWon. false: the run ends at the first level not won.
        bool goOnAfterLoss = false;
    };

    // A plan step's wait: what it waited for, and whether it came before the time-out.
    struct StepEvent {
        int step = 0;     // 1-based index in the plan
        std::string what; // "CannonBall(Clone) spawned", "Boulder moved 1 m", ...
        bool happened = false;
        double seconds = 0; // level game time it happened (or timed out) at
    };

    struct LevelResult {
        int level = 0;
        int templateIndex = 0;  // LevelStage_T the level was built from
        bool won = false;
        double seconds = 0;     // game time from the level being in place to the win (or the limit)
        int drags = 0;
        DestroyStatement death = DestroyStatement::None; // how the doll was destroyed
        // What made the kill: "Prop/Part" or "Object" (see RagdollController::KillRecord), and the
        // component type that did it; empty when no doll of the game's was killed.
        std::string killer;
        std::string killerComponent;
        bool hasPlan = false;         // the level had plan steps and plans were on
        int planDrags = 0;            // drags of `drags` the plan made; the rest were the bot's own
        int killDrag = 0;             // drags made when the kill was first seen (0: none)
        double killSeconds = 0;       // game time the kill was first seen at
        std::vector<StepEvent> steps; // the plan's waits, in order
        // From the kill until the win card, as the game camera saw it: whether the pelvis always
        // projected inside the viewport, the smallest share of the limbs that did, and how many
        // frames were looked at (0: no kill or no card seen).
        bool pelvisInView = true;
        float worstShareInView = 1;
        int viewFrames = 0;
    };

    enum class Outcome { Playing, AllWon, NotWon };

    // `report` receives one line per finished level; empty: the lines go to stdout.
    explicit AutoplayBot(Options options, std::function<void(const std::string&)> report = {});
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Looks at the screen as the last frame left it and queues this frame's finger events.
    void Step();

    // Ends the run early: the level in play, if any, is reported as not won.
    void Abandon();

    Outcome State() const { return _outcome; }
    const std::vector<LevelResult>& Results() const { return _results; }
    // Drags made on the level in play so far.
    int Drags() const { return _drags; }
    // True while a finger of the bot touches the screen.
    bool Touching() const { return _phase != Phase::Waiting; }

    // "level N template T: won in S s game time, K drags, KIND by KILLER" (with a plan the bot
    // left: "K drags (plan P + O own)"; no " by" without a killer) /
    // "level N template T: NOT WON after S s"
    static std::string Line(const LevelResult& result);
    // "touch", "collision", "electric", "explosion", "burning"; "none" before a kill.
    static const char* DeathName(DestroyStatement kind);
    // The seed the bot gives the random stream of level `level` as it is built.
    static int LevelSeed(int level);

private:
    enum class Phase { Waiting, Moving, Holding, Tapping };

    // One drag: press on `object`, pull towards `target` (or `point` in the world) and past it.
    struct Gesture {
        platform::Ref<platform::GameObject> object;
        platform::Ref<platform::GameObject> target;
        platform::Vector3 point;
        bool toObject = false;   // aim at `target` rather than at `point`
        float overshoot = 1.3f;  // how far past the target the finger goes, as a multiple
        double travel = 0.5;     // seconds the finger travels for
        double hold = 4.0 / 60;  // seconds it then stays at the end, still pulling
        float arc = 0;           // how high the path bows up midway, as a share of the screen height
        bool alternatePress = false; // press where the object's origin shows instead of its middle
        bool aimHigh = false;        // aim at the upper part of the target
        platform::Vector3 press;     // press this far from the middle (world metres)
        bool fromPlan = false;
        bool holdUntil = false; // stay down until the step's wait is over
    };

    // The wait of the plan step in play, watched from its press on.
    struct Await {
        bool active = false;
        int step = 0;
        std::string kind;
        platform::Ref<platform::GameObject> watch;
        std::string watchName; // kept for the log once `watch` is gone
        std::string name;
        float distance = 0;
        double seconds = 0;
        double timeout = 0;
        platform::Vector3 from; // where `watch` was at the press
        int joints = 0;         // joints on `watch` and below it at the press
        std::vector<platform::Ref<platform::GameObject>> before; // objects named `name` at the press
        bool released = false; // the finger is up; the time-out runs from `releasedAt`
        double releasedAt = 0;
        bool happened = false;
    };
    enum class Next { None, Drag, Wait };

    // Seeds a gameplay screen whose level is not built yet, once.
    void PrepareScreen(GamePlayController* gameplay);
    void BeginLevel(GamePlayController* gameplay);
    void FinishLevel(bool won);
    void SkipToNextLevel();
    void Lift();
    Next NextGesture(Gesture& out);
    void BeginAwait(const AutoplayPlan::Step& step, int index, platform::GameObject* object);
    // Looks for the awaited event; logs and records it the first time it is seen.
    void WatchAwait();
    // True while the bot must hold off its next step for the awaited event.
    bool AwaitPending();
    std::string AwaitText() const;
    // Presses the HUD's replay button; false when it is not on screen.
    bool TapReplay();
    bool PressPoint(const Gesture& g, platform::Vector2& out) const;
    platform::Vector2 AimPoint(const Gesture& g, platform::Vector2 start) const;
    void OnWinGame();
    // From the kill until the win card: where the doll's limbs show through the game camera.
    void WatchTheBreak();

    Options _options;
    std::function<void(const std::string&)> _report;
    std::vector<LevelResult> _results;
    Outcome _outcome = Outcome::Playing;
    bool _anyLost = false;

    int _level = 0;                                 // saved level number being played
    bool _inLevel = false;                          // its screen is up and the clock runs
    double _waitingTime = 0;                        // real seconds waited for it to come up
    platform::Ref<platform::GameObject> _levelObject; // its instance; empty until it is in place
    int _templateIndex = 0;
    double _gameTime = 0;
    double _realTime = 0;
    int _drags = 0;
    int _planDrags = 0;
    bool _hasPlan = false;
    int _killDrag = 0;
    double _killSeconds = 0;
    std::string _killer, _killerComponent;
    std::vector<StepEvent> _stepEvents;
    Await _await;
    bool _winSeen = false;
    std::size_t _planStep = 0;
    int _attempt = 0;
    double _idle = 0;       // real seconds with nothing to drag

    Phase _phase = Phase::Waiting;
    double _waitReal = 0;   // seconds of real time before the next drag
    double _waitGame = 0;   // and of game time (either is enough after a long real wait)
    Gesture _gesture;
    platform::Vector2 _start;
    platform::Vector2 _finger;
    double _clock = 0;   // real seconds into the current move or hold
    int _moveFrames = 1; // the gesture's travel and hold in frames of a 60 fps screen
    int _holdFrames = 1;
    DestroyStatement _death = DestroyStatement::None;
    bool _cardSeen = false;
    bool _pelvisInView = true;
    float _worstShare = 1;
    int _viewFrames = 0;
    platform::Ref<GamePlayController> _preparedFor; // the gameplay screen seeded for its level
    bool _seeded = false;
    double _preparedAt = 0;      // game time of the seeding
    double _beganAt = 0;         // game time the level was in place
    bool _resumePending = false; // built with the game paused: the step phase is set on resume
    bool _cameraWait = false;    // and the first gesture waits the camera's delay in game time
};
