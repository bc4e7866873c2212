// Loads and unloads scenes by name (assets/Scenes/<Name>.json). Loads take effect at the end of
// the frame; a missing or broken scene logs an error naming it and changes nothing.
// Main thread only.
#pragma once

#include "platform/core/Event.h"

#include <memory>
#include <string>

namespace platform {

class Scene;

enum class LoadSceneMode { Single = 0, Additive = 1 };

// An asynchronous load: progress reaches 0.9 when the scene is ready and stays there until
// activation is allowed; then the scene activates at the end of a frame and isDone turns true.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool AllowSceneActivation() const { return _allowActivation; }
    void SetAllowSceneActivation(bool allow) { _allowActivation = allow; }
    Event<AsyncOperation*> completed;

private:
    friend class Engine;
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
};

class SceneManager {
public:
    // False (with the error logged) when the scene does not exist or fails to load.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    // Null (with the error logged) when the scene does not exist or fails to load.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int SceneCount();
    static Scene* GetSceneAt(int index);

    // After every object of the scene has run Awake.
    static Event<Scene*, LoadSceneMode>& sceneLoaded();
    static Event<Scene*>& sceneUnloaded();
    static Event<Scene*, Scene*>& activeSceneChanged();
};

} // namespace platform
