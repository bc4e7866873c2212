/*
 * Passes scene requests to the current Engine and answers queries from its loaded scenes, keeping
 * no scene list of its own. Without an engine, requests and queries give false, null or zero. The
 * events are function statics, so listeners can subscribe before an engine exists and stay
 * subscribed when it is replaced.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace platform {

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine* e = Engine::Current();
    return e && e->RequestLoad(name, mode, nullptr);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    // The engine gets the same operation the caller will hold. A refused request gives null rather
    // than an operation that was not accepted.
    if (!e->RequestLoad(name, mode, op)) return nullptr;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    Scene* s = GetSceneByName(name);
    if (!s) {
        Debug::LogError("Scene '" + name + "' is not loaded and cannot be unloaded.");
        return nullptr;
    }
    return UnloadSceneAsync(s);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    Engine* e = Engine::Current();
    return e ? e->RequestUnload(scene) : nullptr;
}

Scene* SceneManager::GetActiveScene() {
    Engine* e = Engine::Current();
    return e ? e->ActiveScene() : nullptr;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    Engine* e = Engine::Current();
    return e && e->SetActiveScene(scene);
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    // Scenes loaded twice under one name are told apart only by list order: the first match wins.
    for (auto& s : e->LoadedScenes())
        if (s->Name() == name) return s.get();
    return nullptr;
}

int SceneManager::SceneCount() {
    Engine* e = Engine::Current();
    return e ? static_cast<int>(e->LoadedScenes().size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
    Engine* e = Engine::Current();
    // With two scenes loaded, 0 and 1 are valid; 2 and -1 give null. The result is borrowed from
    // the engine's list.
    if (!e || index < 0 || index >= SceneCount()) return nullptr;
    return e->LoadedScenes()[index].get();
}

Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene*, LoadSceneMode> e;
    return e;
}
Event<Scene*>& SceneManager::sceneUnloaded() {
    static Event<Scene*> e;
    return e;
}
Event<Scene*, Scene*>& SceneManager::activeSceneChanged() {
    static Event<Scene*, Scene*> e;
    return e;
}

} // namespace platform
