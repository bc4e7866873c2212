// Screen engagement tracking: times how long each base screen stays in the foreground and, when
// it ends (next screen, or the app losing focus), sends its end event with the previous screen
// and the time; focus loss also sends "in_background" unless an advertisement is on screen.
// Pop-ups are not tracked. One per app, persistent. Main thread only.
#pragma once

#include "game/tracking/SceneTrackingEvent.h"

#include "platform/core/Component.h"

#include <map>
#include <memory>
#include <string>

namespace Tessarine::ScenesManager {
class Controller;
}

class SceneChangeEventHandler : public platform::Component {
public:
    static constexpr const char* NULL_SCENE_NAME = "null";
    static constexpr const char* LoadingScreenSceneName = "LoadingScreen";
    static constexpr const char* LoadingAdSceneName = "LoadingAds";

    // The handler, made on a new object when there is none.
    static SceneChangeEventHandler* Instance();
    // One tracking event per tracked screen for the whole run.
    static std::map<std::string, std::unique_ptr<SceneTrackingEvent>>& SceneToEvent();

    // A loading screen of that name became visible: it is the current screen.
    void OnLoadingShown(const std::string& sceneName);
    // It went: a screen that registered meanwhile becomes current, or its time is closed.
    void OnLoadingHidden(const std::string& sceneName);
    // Ends the current screen's interval and starts the named one's.
    void SetCurrentScene(const std::string& sceneName);

    SceneTrackingEvent* CurrentSceneTracking() const { return _currentSceneTracking; }
    SceneTrackingEvent* PreviousSceneTracking() const { return _previousSceneTracking; }

    // Subscribes at creation, so the startup screen registering in the same load is seen.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // A new engine: no handler, no tracked screens.
    static void ResetRunState();

private:
    void OnSceneLoaded(Tessarine::ScenesManager::Controller* sender);
    void OnSceneHidden(Tessarine::ScenesManager::Controller*) {}
    SceneTrackingEvent* GetSceneTrackingEvent(const std::string& sceneName);
    std::string PreviousName() const;
    static bool AdOnScreen();

    static platform::Ref<SceneChangeEventHandler> instance;
    SceneTrackingEvent* _previousSceneTracking = nullptr;
    SceneTrackingEvent* _currentSceneTracking = nullptr;
    std::string _pendingSceneName; // empty: none
};
