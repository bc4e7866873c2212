// The gameplay screen: plays the saved level (templates wrap past the last one), hands the level
// camera to the game manager, starts music and the banner, reports the start; on a win it saves
// the next level and rebuilds itself. Reached by all gameplay code as Instance(). Main thread
// only; its routines and delayed calls die with the screen.
#pragma once

#include "game/tracking/DataTracking.h"
#include "game/common/GameplayEvents.h"

#include "Tessarine/ScenesManager/Controller.h"

#include "platform/core/GameObject.h"
#include "platform/sdk/Analytics.h"

#include <cstdint>
#include <string>
#include <vector>

class GameManager;
class LevelController;

class GamePlayController : public Tessarine::ScenesManager::Controller {
public:
    static constexpr const char* GAMEPLAY_SCENE_NAME = "GamePlay";
    // Real seconds from a level's build to its camera's setup.
    static constexpr float CAMERA_DELAY = 0.3f;

    // The live gameplay screen, or null when there is none.
    static GamePlayController* Instance();

    std::string SceneName() const override { return GAMEPLAY_SCENE_NAME; }
    GameManager* GameManger() const;
    std::int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
    // The level instance in play, or null before it is in place.
    platform::GameObject* CurrentLevel() const { return _currentLevel.Get(); }

    void LoadLevel();
    // Plays the template of `indexLevel` (or its wrap) without touching the saved progress.
    void SetupLevel(int indexLevel);
    void InstanceLevelObject(int indexLevel, platform::GameObject* levelTemplate);
    void OnMMEvent(const GameplayEvents& eventType);
    std::vector<platform::sdk::Parameter> CreateGameTrackingParameters();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

    DataTracking UserDataTracking;

private:
    platform::Routine InstanceLevelRoutine(int indexLevel, platform::Ref<platform::GameObject> levelTemplate);

    platform::Ref<GameManager> _gameManger;
    platform::Ref<platform::GameObject> _currentLevel;
    platform::Ref<LevelController> _levelController;
    std::int32_t _currentLevelIndex = 0;
    // A test level placed in the screen by hand; its name ends in "_<level number>".
    platform::Ref<platform::GameObject> _leveltest;
    // The instancing in flight: a new one replaces it, so two quick jumps build one level.
    platform::RoutineHandle _instancing;
    int _cameraCall = 0;
};
