/*
 * Turns scene, loading screen and focus notifications into timed intervals by keeping one current
 * and one previous tracking event. Both pointers are borrowed from the static SceneToEvent map,
 * which owns the events, so they hold only until that map is cleared. A loaded scene goes to
 * SetCurrentScene directly, or waits in _pendingSceneName while a tracked loading screen is
 * current and is applied by OnLoadingHidden. A null current event means nothing is being timed.
 */
#include "game/tracking/SceneChangeEventHandler.h"

#include "game/tracking/TrackingData.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/ScenesManager/Controller.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

using Tessarine::ScenesManager::Controller;
using Tessarine::ScenesManager::Manager;
using VarkoGames::VarkoAdsManager::API::VarkoAdsManager;

REGISTER_COMPONENT(SceneChangeEventHandler);

platform::Ref<SceneChangeEventHandler> SceneChangeEventHandler::instance;

namespace {

[[maybe_unused]] const bool RESET_EACH_RUN =
    platform::Engine::OnRunStart(&SceneChangeEventHandler::ResetRunState);

} // namespace

std::map<std::string, std::unique_ptr<SceneTrackingEvent>>& SceneChangeEventHandler::SceneToEvent() {
    static std::map<std::string, std::unique_ptr<SceneTrackingEvent>> events;
    return events;
}

// The map owns the events, so clearing it frees what a handler's current and previous pointers
// refer to; they must not be used past this point.
void SceneChangeEventHandler::ResetRunState() {
    instance.Reset();
    SceneToEvent().clear();
}

// Returns instance, not the result of AddComponent, so it depends on Awake having registered the
// component by then.
SceneChangeEventHandler* SceneChangeEventHandler::Instance() {
    if (SceneChangeEventHandler* live = instance.Get()) return live;
    platform::GameObject::Create()->AddComponent<SceneChangeEventHandler>();
    return instance.Get();
}

void SceneChangeEventHandler::Awake() {
    // A second handler leaves before subscribing; otherwise one scene load would be handled twice.
    if (instance && instance.Get() != this) {
        platform::Destroy(GetGameObject());
        return;
    }
    Manager::onSceneHidden.Add(this, [this](Controller* c) { OnSceneHidden(c); });
    Manager::onSceneLoaded.Add(this, [this](Controller* c) { OnSceneLoaded(c); });
    instance = this;
    GetTransform()->SetParent(nullptr);
    platform::DontDestroyOnLoad(GetGameObject());
}

void SceneChangeEventHandler::OnDestroy() {
    Manager::onSceneHidden.Remove(this);
    Manager::onSceneLoaded.Remove(this);
    // A rejected duplicate is destroyed too and must not clear the reference to the live handler.
    if (instance.Get() == this) instance.Reset();
}

std::string SceneChangeEventHandler::PreviousName() const {
    return _previousSceneTracking ? _previousSceneTracking->SceneData.SceneName : NULL_SCENE_NAME;
}

SceneTrackingEvent* SceneChangeEventHandler::GetSceneTrackingEvent(const std::string& sceneName) {
    auto& events = SceneToEvent();
    if (auto it = events.find(sceneName); it != events.end()) return it->second.get();
    // Resolved before the map is touched, because events[sceneName] would leave a null entry
    // behind. Unmapped screens are not remembered, so each lookup of one warns again.
    const std::string endEvent = TrackingData::GetSceneEndEventName(sceneName);
    if (endEvent.empty()) return nullptr;
    auto& slot = events[sceneName];
    slot = std::make_unique<SceneTrackingEvent>(endEvent, sceneName);
    return slot.get();
}

void SceneChangeEventHandler::OnSceneLoaded(Controller* sender) {
    if (_currentSceneTracking && _currentSceneTracking->SceneData.SceneName == LoadingScreenSceneName)
        _pendingSceneName = sender->SceneName();
    else
        SetCurrentScene(sender->SceneName());
}

void SceneChangeEventHandler::SetCurrentScene(const std::string& sceneName) {
    // The previous name is read before the shift below: going Main, GamePlay, Main ends Main with
    // "null" and then GamePlay with "Main".
    if (_currentSceneTracking) _currentSceneTracking->OnEndScene(PreviousName(), true);
    _previousSceneTracking = _currentSceneTracking;
    _currentSceneTracking = GetSceneTrackingEvent(sceneName);
    if (_currentSceneTracking) _currentSceneTracking->OnResumeScene();
}

void SceneChangeEventHandler::OnLoadingShown(const std::string& sceneName) {
    SetCurrentScene(sceneName);
    if (SceneTrackingEvent* e = GetSceneTrackingEvent(sceneName)) e->OnResumeScene();
}

void SceneChangeEventHandler::OnLoadingHidden(const std::string& sceneName) {
    if (!_pendingSceneName.empty()) {
        const std::string pending = std::move(_pendingSceneName);
        // A moved-from string has an unspecified value, and emptiness is what marks that nothing
        // is pending.
        _pendingSceneName.clear();
        SetCurrentScene(pending);
        return;
    }
    if (SceneTrackingEvent* e = GetSceneTrackingEvent(sceneName)) {
        // Read before OnEndScene, which resets the stopwatch.
        const auto elapsed = e->TimeData.GetTime();
        const std::string prev = PreviousName();
        e->OnEndScene(prev, true);
        platform::Debug::Log("Track " + sceneName + " time " + std::to_string(elapsed) + ", prev: " + prev);
    }
}

bool SceneChangeEventHandler::AdOnScreen() {
    // Asking must not bring the advertising layer up: with none, nothing is on screen.
    if (!VarkoAdsManager::HasInstance()) return false;
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    return ads->IsShowingInterstitial() || ads->IsShowingRewarded() || ads->IsShowingOpenAd();
}

void SceneChangeEventHandler::OnApplicationFocus(bool focused) {
    if (!focused) {
        // Ending here and restarting from zero on return splits a visit: 12 s, a minute in the
        // background and 5 s more give intervals of 12000 and 5000 ms, with the minute in neither.
        if (_currentSceneTracking) _currentSceneTracking->OnEndScene(PreviousName(), true);
        if (!AdOnScreen()) FirebaseManager::LogEvent(TrackingData::Value(TrackingConst::in_background));
        return;
    }
    if (_currentSceneTracking) _currentSceneTracking->OnResumeScene();
}
