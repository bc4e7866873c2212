/*
 * Carries one level from template to running instance and back round after a win. Start readies
 * time and the GameManager, then LoadLevel reads the saved index and passes it to SetupLevel,
 * which finds a template and marks the old instance for destruction; a routine clones the template
 * once that instance is gone, and a delayed call then hands over the camera. A WinGame event saves
 * progress and loads the same scene again, so the next level begins in a fresh screen's Start.
 * UserDataTracking holds the times and hint count that the analytics parameters are built from.
 */
#include "game/level/GamePlayController.h"
#include "game/common/LogText.h"

#include "game/common/Const.h"
#include "game/tracking/DataTimeTracking.h"
#include "game/level/GameManager.h"
#include "game/level/LevelController.h"
#include "game/sound/SoundAndVibration.h"

#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/Common/TrackingName.h"
#include "VarkoGames/Common/TrackingParameter.h"
#include "VarkoGames/UserSaveData/UserDataLevelManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManagerCallbacks.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/EventBus.h"
#include "platform/core/Time.h"

#include <charconv>

using namespace platform;
using VarkoGames::Common::TrackingName;
using VarkoGames::Common::TrackingParameter;
using VarkoGames::UserSaveData::UserDataLevelManager;
namespace Ads = VarkoGames::VarkoAdsManager;

REGISTER_COMPONENT(GamePlayController);

namespace {

Ref<GamePlayController>& InstanceSlot() {
    static Ref<GamePlayController> instance;
    return instance;
}

// Templates 1..MaxLevel repeat in order past the last one (0 and below count back from it).
int WrapLevel(int level) {
    int n = (level - 1) % Const::MaxLevel;
    // The % operator keeps the dividend's sign, so without this line levels below 1 would give a
    // number below 1. If MaxLevel were 10, level 0 would give -1, be lifted to 9 and return 10,
    // while level 11 gives 0 and returns 1.
    if (n < 0) n += Const::MaxLevel;
    return n + 1;
}

// Seconds on the play-time clock.
float StageClock() { return DataTimeTracking::Instance()->TimerStageSec(); }

} // namespace

GamePlayController* GamePlayController::Instance() { return InstanceSlot().Get(); }

GameManager* GamePlayController::GameManger() const { return _gameManger.Get(); }

void GamePlayController::Awake() {
    Controller::Awake();
    // The screen being replaced may still answer until the end of its last frame.
    GamePlayController* current = Instance();
    if (!current || current->IsDestroyMarked()) InstanceSlot() = this;
    // Both lambdas capture this and are registered under it as the key; OnDestroy removes them by
    // the same key, so a subscription added here needs its removal there.
    EventBus<GameplayEvents>::Add(this, [this](const GameplayEvents& e) { OnMMEvent(e); });
    Ads::VarkoAdsManagerCallbacks::Banner::OnBannerLoadedEvent.Add(this, [this](const Ads::API::AdData& adData) {
        if (GameManager* manager = GameManger()) manager->ShowBannerBg(adData);
    });
}

void GamePlayController::Start() {
    // The previous screen may have been gone before this one woke without handing over.
    if (!Instance() || Instance()->IsDestroyMarked()) InstanceSlot() = this;
    // A screen loaded under a full-screen ad stays paused until the ad closes: its level must not
    // play unseen.
    if (Ads::API::VarkoAdsManager::HasInstance())
        Ads::API::VarkoAdsManager::Instance()->SetGameTimeScale(1);
    else
        Time::SetTimeScale(1);
    // SlowMotionEfx shrinks this global step along with the time scale and restores both from a
    // routine. Setting it here keeps a burst cut short by a screen change from leaving its small
    // step behind.
    Time::SetFixedDeltaTime(0.02f);
    Debug::Log("TimeScale " + FloatText(Time::TimeScale()));

    GameManager* manager = GameManger();
    if (!manager) {
        Debug::LogError("GamePlay: the screen has no GameManager (_gameManger)");
        return;
    }
    manager->OnSetup();

    bool placedTest = false;
    if (GameObject* test = _leveltest.Get()) {
        // "LevelStage_7" plays as level 7.
        const std::string& name = test->Name();
        auto first = name.find('_');
        // Takes the text between the first '_' and the next one or the end. In "LevelStage_7_b"
        // the marks are at 10 and 12, so the length is 12 - 10 - 1 = 1 and the piece is "7"; with
        // no second mark the length is huge and substr stops at the end of the name.
        std::string piece = first == std::string::npos ? std::string() : name.substr(first + 1, name.find('_', first + 1) - first - 1);
        int n = 0;
        auto r = std::from_chars(piece.data(), piece.data() + piece.size(), n);
        // The placed object serves only as the template from here on; the clone made from it is
        // switched on in InstanceLevelRoutine.
        test->SetActive(false);
        // The whole piece must be a number: "7a" parses as 7 but stops before the 'a', so it is
        // refused, as is a value too large for int.
        if (r.ec == std::errc() && r.ptr == piece.data() + piece.size() && !piece.empty()) {
            InstanceLevelObject(n, test);
            placedTest = true;
        } else {
            Debug::LogError("GamePlay: test level '" + name + "' has no level number after its first '_'; playing the saved level");
            _leveltest = nullptr;
            Destroy(test);
        }
    }
    if (!placedTest) LoadLevel();

    SoundAndVibration::Instance()->PlayMusic(manager->FXdata().BgMusic, 0.5f);
    Ads::API::VarkoAdsManager::Instance()->ShowBanner(Ads::PlacementIDs::Banner_Common, false, Ads::BannerSize::Adaptive,
                                                 Ads::BannerPosition::Bottom);
}

void GamePlayController::LoadLevel() {
    UserDataTracking.time_start_level = StageClock();
    UserDataTracking.hint_id = 0;
    UserDataTracking.time_complete = 0;
    // Must be set before SetupLevel, whose Gameplay_Start event reports this field and not its own
    // argument.
    _currentLevelIndex = UserDataLevelManager::Instance().GetIndexLevel();
    Debug::Log("Load Level " + std::to_string(_currentLevelIndex));
    SetupLevel(_currentLevelIndex);
    if (GameManager* manager = GameManger()) StartRoutine(manager->TutorialEnable());
}

void GamePlayController::SetupLevel(int indexLevel) {
    auto& progress = UserDataLevelManager::Instance();
    GameObject* levelTemplate = progress.LoadLevel(indexLevel);
    // The label gets the number asked for, even when a wrapped template ends up being played.
    if (GameManager* manager = GameManger()) manager->LevelIndexUI(static_cast<float>(indexLevel));
    if (GameObject* current = _currentLevel.Get()) Destroy(current);

    int used = indexLevel;
    if (!levelTemplate) {
        // Past the last template the levels repeat; the wrap follows the number asked for, so a
        // jump to a typed level plays that level's template.
        used = WrapLevel(indexLevel);
        Debug::Log("indexLevel out " + std::to_string(used));
        levelTemplate = progress.LoadLevel(used);
    }
    if (!levelTemplate) {
        Debug::LogError("GamePlay: no level template LevelData/LevelStage_" + std::to_string(used));
    } else {
        InstanceLevelObject(used, levelTemplate);
    }
    FirebaseManager::LogEvent(TrackingName::Gameplay_Start, TrackingParameter::stage_id, _currentLevelIndex);
}

void GamePlayController::InstanceLevelObject(int indexLevel, GameObject* levelTemplate) {
    // Stopping the waiting routine matters because two of them would both see the old level
    // disappear and each build an instance. The template travels on as a Ref, since it may be
    // destroyed during that wait.
    if (_instancing) StopRoutine(_instancing);
    _instancing = StartRoutine(InstanceLevelRoutine(indexLevel, levelTemplate));
}

Routine GamePlayController::InstanceLevelRoutine(int /*indexLevel*/, Ref<GameObject> levelTemplate) {
    // The level destroyed by SetupLevel goes at the end of its frame.
    while (_currentLevel) co_await NextFrame();
    // Nothing below waits again, so there is nothing left to cancel; clearing the handle keeps a
    // later call from stopping a finished routine.
    _instancing = {};
    if (!levelTemplate) co_return;
    GameObject* level = Instantiate(levelTemplate.Get());
    if (!level) co_return;
    // A clone copies its template's active flag, and a test level was switched off before it got
    // here.
    level->SetActive(true);
    _currentLevel = level;

    GameManager* manager = GameManger();
    if (!manager) co_return;
    // OnMMEvent drops wins while this is set, so they count again only now that the new level is
    // in place.
    manager->IsReload = false;
    manager->UICompleteLevel(false);
    manager->SetHintButton(UserDataLevelManager::Instance().GetIndexLevel());

    _levelController = level->GetComponent<LevelController>();
    if (_levelController) {
        // A second level built within CAMERA_DELAY would otherwise leave two camera setups
        // pending. Zero means none is pending, which is why the call resets the id as it runs.
        if (_cameraCall) CancelInvoke(_cameraCall);
        _cameraCall = Invoke(
            [this] {
                _cameraCall = 0;
                Debug::Log("GetCam");
                if (GameManager* m = GameManger())
                    m->OnSetupCamera(_levelController ? _levelController->GetCamera() : nullptr);
                if (GameObject* test = _leveltest.Get()) Destroy(test);
            },
            CAMERA_DELAY, true);
    } else {
        Debug::LogWarning("GamePlay: level '" + level->Name() + "' has no LevelController on its root");
    }
    manager->StatusGame = GameplayEventType::StartGame;
}

void GamePlayController::OnMMEvent(const GameplayEvents& eventType) {
    if (eventType.EventType != GameplayEventType::WinGame) return;
    GameManager* manager = GameManger();
    // A win that arrives after replay was pressed belongs to the attempt being thrown away, so it
    // must not advance the saved level.
    if (manager && manager->IsReload) return;
    Debug::Log("Trigger win game");
    // Has to come before the scene load: the new screen picks its level from the saved index.
    UserDataLevelManager::Instance().CompleteLevel();
    Tessarine::ScenesManager::Manager::Load(GAMEPLAY_SCENE_NAME);
}

// Also writes both durations back into UserDataTracking. With a start at 100, completion at 130
// and the clock now at 131, total_play_time_sec is 31 and play_time_sec is 30. The second value
// means something only once time_complete has been set, since LoadLevel resets it to 0.
std::vector<sdk::Parameter> GamePlayController::CreateGameTrackingParameters() {
    UserDataTracking.total_play_time_sec = StageClock() - UserDataTracking.time_start_level;
    UserDataTracking.play_time_sec = UserDataTracking.time_complete - UserDataTracking.time_start_level;
    // Shortest text that reads back as the same float, as the values are sent.
    auto text = [](float value) { return NumberText::Shortest(value); };
    Debug::Log(std::string("TrackingParameter.total_play_time_sec ") + text(UserDataTracking.total_play_time_sec));
    Debug::Log(std::string("TrackingParameter.play_time_sec ") + text(UserDataTracking.play_time_sec));
    Debug::Log(std::string("TrackingParameter.hint_id ") + text(UserDataTracking.hint_id));
    return {
        {TrackingParameter::total_play_time_sec, static_cast<double>(UserDataTracking.total_play_time_sec)},
        {TrackingParameter::play_time_sec, static_cast<double>(UserDataTracking.play_time_sec)},
        {TrackingParameter::hint_id, static_cast<double>(UserDataTracking.hint_id)},
    };
}

void GamePlayController::OnDestroy() {
    Ads::VarkoAdsManagerCallbacks::Banner::OnBannerLoadedEvent.Remove(this);
    EventBus<GameplayEvents>::Remove(this);
}

void GamePlayController::VisitFields(FieldVisitor& v) {
    Controller::VisitFields(v);
    // Only the two references authored in the screen are visited; the level, its controller and
    // the pending handles are filled in at run time.
    v("_gameManger", _gameManger);
    v("_leveltest", _leveltest);
}
