// The screen stack: Load replaces every screen by one base screen behind a fade to black, Add
// opens a pop-up on top (sort orders in steps of 10 above the screen below, a dimming backdrop),
// Close hides and unloads a pop-up. Routes the back key to the top screen while no transition
// runs, and tells listeners about screen changes. Static; its state lives for one engine run
// (a new engine starts it afresh). Main thread only.
//
// Input shield (ManagerObject::State), on while a transition runs:
// | from            | event                                     | to              | shield    |
// |-----------------|-------------------------------------------|-----------------|-----------|
// | any             | fade-out starts (duration > 0)            | SHIELD_FADE_OUT | on        |
// | SHIELD_FADE_OUT | fade-out over (or duration 0)             | SCENE_LOADING   | unchanged |
// | any             | fade-in starts (duration > 0)             | SHIELD_FADE_IN  | on        |
// | any             | fade-in over (or duration 0)              | SHIELD_OFF      | off       |
// | SHIELD_OFF      | Add, Close                                | SHIELD_ON       | on        |
// | SHIELD_ON       | pop-up shown, pop-up hidden               | SHIELD_OFF      | off       |
#pragma once

#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Color.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tessarine::ScenesManager {

class Controller;
class ManagerObject;

class Manager {
public:
    using Callback = std::function<void()>;

    // What a screen is opened with, one per scene name, from the request until it has hidden.
    class SceneData {
    public:
        SceneData() = default;
        SceneData(std::any data, Callback onShown, Callback onHidden, platform::LoadSceneMode loadSceneMode);
        void SetCanvasSortOrder(int canvasOrder) { canvasSortOrder = canvasOrder; }

        std::any data;    // handed to Controller::OnActive
        Callback onShown;  // pop-ups: after the show animation
        Callback onHidden; // after the hide animation
        int scene = 0;     // handle of the loaded scene; 0 until the engine reports it
        platform::LoadSceneMode loadSceneMode = platform::LoadSceneMode::Single;
        std::int32_t canvasSortOrder = 0;
    };

    static constexpr const char* resourcePath = "ScenesManager";

    // Colour of the automatic backdrop behind pop-ups.
    static platform::Color ShieldColor;
    // The companion object, made on first use; null once it is gone.
    static ManagerObject* Object();
    static Controller* MainController();
    static const std::string& MainSceneName();
    // Seconds of each half of a base-screen change (real time).
    static float SceneFadeDuration();
    static void SetSceneFadeDuration(float seconds);

    static platform::Event<const std::string&> onSceneLoadStart; // a base-screen load starts
    static platform::Event<Controller*> onSceneLoaded;           // a new base screen registered
    static platform::Event<Controller*> onSceneHidden;           // a closed pop-up has hidden
    static platform::Event<Controller*> onSceneAdded;            // a pop-up registered

    // A screen that does not exist logs an error and changes nothing, shield included.
    static void Load(const std::string& sceneName, std::any data = {});
    static void LoadAsync(const std::string& sceneName, std::any data = {}, Callback onSceneLoaded = {},
                          std::function<void(float)> onProgressUpdate = {}, int minimumLoadTimeMilisec = 0);
    static void Add(const std::string& sceneName, std::any data = {}, Callback onShown = {}, Callback onHidden = {});
    static void Close(Controller* sender);
    static Controller* TopController();
    static int GetTopSceneSortOrder();
    static int StackCount();

    // Entry points of Controller and ManagerObject.
    static void OnSceneLoaded(Controller* sender);
    static void OnShown(Controller* sender);
    static void OnHidden(Controller* sender);
    static void OnFadedIn();
    static void OnFadedOut();

    // Whether the manager has been used in this run (it then has its companion object).
    static bool IsInitialized();
    // A new engine: the stack, the scene data, the listeners and the companion start over.
    static void ResetRunState();

    static std::shared_ptr<SceneData> GetSceneData(const std::string& sceneName, bool createIfNotExist);
    // Whether a screen file exists under a valid scene name; logs the engine's missing-scene
    // error when not.
    static bool SceneExists(const std::string& sceneName);

private:
    static void EnsureInitialized();
    static void AddSceneData(const std::string& sceneName, std::shared_ptr<SceneData> sceneData);
    static void OnSceneAsyncLoaded(const std::string& sceneName, const Callback& onSceneLoaded);
    static platform::Routine LoadAsyncRoutine(std::string sceneName, Callback onSceneLoaded,
                                              std::function<void(float)> onProgressUpdate, int minimumLoadTimeMilisec,
                                              std::shared_ptr<platform::AsyncOperation> op);
    static void Unload(Controller* sender);
    static Controller* GetController(platform::Scene* scene);
    static void OnEngineSceneLoaded(platform::Scene* scene, platform::LoadSceneMode mode);
    // The current base screen's data back in the map after a load that could not start.
    static void RestoreMainSceneData();
};

} // namespace Tessarine::ScenesManager
