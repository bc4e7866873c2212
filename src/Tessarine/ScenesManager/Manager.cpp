/*
 * Keeps the stack of open screens and carries out screen changes through engine scene loads. A
 * base-screen request stores its data under the scene name, fades out and brings the scene in; the
 * new controller then registers through OnSceneLoaded, which empties the stack and fades in. A
 * pop-up registers the same way but joins the stack without a fade, and leaves through Close, Hide
 * and OnHidden. The scene name joins a request to the controller that registers later, so both
 * must use the same one. When there is no companion object, the fade handlers are called directly.
 */
#include "Tessarine/ScenesManager/Manager.h"

#include "Tessarine/ScenesManager/ActivateManagerCameraOnDestroy.h"
#include "Tessarine/ScenesManager/Controller.h"
#include "Tessarine/ScenesManager/ManagerObject.h"

#include "platform/core/Application.h"
#include "platform/core/AssetName.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>

namespace Tessarine::ScenesManager {

using platform::Debug;
using platform::LoadSceneMode;

platform::Color Manager::ShieldColor{0, 0, 0, 0.45f};
platform::Event<const std::string&> Manager::onSceneLoadStart;
platform::Event<Controller*> Manager::onSceneLoaded;
platform::Event<Controller*> Manager::onSceneHidden;
platform::Event<Controller*> Manager::onSceneAdded;

namespace {

// Apart from the shield colour and the events, what must start over with a new run lives here, so
// ResetRunState renews it with one assignment.
struct State {
    bool initialized = false;
    platform::Ref<ManagerObject> object;
    // Moves to the new name before the fade-out, while m_MainController still points at the
    // outgoing screen until the new one registers.
    std::string m_MainSceneName;
    platform::Ref<Controller> m_MainController;
    float sceneFadeDuration = 0.15f;
    std::list<platform::Ref<Controller>> m_ControllerList; // newest first
    // Shared with the controllers, so a screen's data outlives its entry here.
    // RestoreMainSceneData depends on that after the map has been cleared.
    std::map<std::string, std::shared_ptr<Manager::SceneData>> interSceneDatas;
    bool loadingSceneAsync = false;
    // The held load that OnFadedOut releases; it is looked at only while loadingSceneAsync is set.
    std::shared_ptr<platform::AsyncOperation> loadSceneOperation;
};

// A function-local static is built on the first call, so its use does not depend on the order of
// static initialization across files.
State& S() {
    static State s;
    return s;
}

const int SCENE_LOADED_KEY = 0; // address keys the manager's engine subscription

// Initializing this constant is what registers ResetRunState with the engine; the value itself is
// not read.
[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart(&Manager::ResetRunState);

// SceneData keeps a handle, not a pointer. A handle that is no longer listed gives null, and
// Unload then asks the controller's game object for its scene.
platform::Scene* FindScene(int handle) {
    for (int i = 0; i < platform::SceneManager::SceneCount(); ++i)
        if (platform::Scene* s = platform::SceneManager::GetSceneAt(i); s && s->Handle() == handle) return s;
    return nullptr;
}

std::string ObjectText(const Controller* c) {
    return c->GetGameObject()->Name() + " (" + (c->TypeName().empty() ? "Controller" : c->TypeName()) + ")";
}

} // namespace

Manager::SceneData::SceneData(std::any data_, Callback onShown_, Callback onHidden_, LoadSceneMode mode)
    : data(std::move(data_)), onShown(std::move(onShown_)), onHidden(std::move(onHidden_)), loadSceneMode(mode) {}

void Manager::ResetRunState() {
    State& s = S();
    // The next use subscribes again under the same key, because the renewed state has initialized
    // back at false.
    platform::SceneManager::sceneLoaded().Remove(&SCENE_LOADED_KEY);
    s = State{};
    ShieldColor = platform::Color(0, 0, 0, 0.45f);
    onSceneLoadStart.Clear();
    onSceneLoaded.Clear();
    onSceneHidden.Clear();
    onSceneAdded.Clear();
}

bool Manager::IsInitialized() { return S().initialized; }

void Manager::EnsureInitialized() {
    State& s = S();
    if (s.initialized) return;
    // Set before the template is instantiated, so a call into the manager during that step returns
    // here instead of starting a second setup. It also stays set when the template is missing: the
    // manager then runs without a companion and does not try again.
    s.initialized = true;
    s.m_ControllerList.clear();
    s.interSceneDatas.clear();
    platform::Application::SetTargetFrameRate(60);
    platform::SceneManager::sceneLoaded().Add(&SCENE_LOADED_KEY, &Manager::OnEngineSceneLoaded);
    ShieldColor = platform::Color(0, 0, 0, 0.45f);
    s.sceneFadeDuration = 0.15f;
    const std::string path = std::string(resourcePath) + "/" + "ManagerObject";
    platform::GameObject* prefab = platform::Resources::Load(path);
    if (!prefab) {
        Debug::LogError("Screen manager template '" + path + "' is missing: screens change without fades or input shield.");
        return;
    }
    platform::GameObject* go = platform::Instantiate(prefab);
    s.object = go ? go->GetComponent<ManagerObject>() : nullptr;
    if (!s.object) Debug::LogError("Screen manager template '" + path + "' has no ManagerObject.");
}

ManagerObject* Manager::Object() {
    EnsureInitialized();
    return S().object.Get();
}

Controller* Manager::MainController() { return S().m_MainController.Get(); }
const std::string& Manager::MainSceneName() { return S().m_MainSceneName; }
float Manager::SceneFadeDuration() { return S().sceneFadeDuration; }
void Manager::SetSceneFadeDuration(float seconds) {
    EnsureInitialized();
    S().sceneFadeDuration = seconds;
}

std::shared_ptr<Manager::SceneData> Manager::GetSceneData(const std::string& sceneName, bool createIfNotExist) {
    auto& map = S().interSceneDatas;
    if (auto it = map.find(sceneName); it != map.end()) return it->second;
    if (!createIfNotExist) return nullptr;
    // A screen that was not requested, such as the first scene of a run, gets default data: Single
    // mode and sort order 0, so it registers as a base screen.
    auto sd = std::make_shared<SceneData>();
    AddSceneData(sceneName, sd);
    return sd;
}

void Manager::AddSceneData(const std::string& sceneName, std::shared_ptr<SceneData> sceneData) {
    auto& map = S().interSceneDatas;
    if (map.count(sceneName))
        Debug::LogWarning("A scene data for scene '" + sceneName +
                          "' already exist. This might lead to errors. Did you load 1 scene multiple times?");
    // The newer data takes over the name; a controller that already holds the older data keeps it.
    map[sceneName] = std::move(sceneData);
}

bool Manager::SceneExists(const std::string& sceneName) {
    // Names come from code and authored data; anything that could leave the scene folder is
    // treated as missing.
    std::error_code ec;
    // The name is checked first, so a path is built only from a name that passed. With ec, a file
    // system error does not throw and counts as a missing screen.
    if (platform::AssetNameProblem(sceneName).empty() &&
        std::filesystem::is_regular_file(platform::Resources::AssetRoot() / "Scenes" / (sceneName + ".json"),
                                         ec))
        return true;
    Debug::LogError("Scene '" + sceneName + "' couldn't be loaded because it does not exist (Scenes/" + sceneName +
                    ".json).");
    return false;
}

void Manager::RestoreMainSceneData() {
    State& s = S();
    // The outgoing controller is still alive when a load fails to start, and its own reference is
    // the surviving copy of the data that the request cleared from the map. With no such
    // controller nothing changes.
    if (Controller* main = s.m_MainController.Get()) {
        s.m_MainSceneName = main->SceneName();
        if (main->sceneData) s.interSceneDatas[s.m_MainSceneName] = main->sceneData;
    }
}

void Manager::Load(const std::string& sceneName, std::any data) {
    EnsureInitialized();
    if (!SceneExists(sceneName)) return;
    State& s = S();
    // With the flag left set by an earlier LoadAsync, OnFadedOut would release that held operation
    // instead of loading this scene.
    s.loadingSceneAsync = false;
    s.interSceneDatas.clear();
    AddSceneData(sceneName, std::make_shared<SceneData>(std::move(data), Callback{}, Callback{}, LoadSceneMode::Single));
    s.m_MainSceneName = sceneName;
    if (ManagerObject* o = s.object.Get()) o->FadeOutScene();
    else OnFadedOut();
    onSceneLoadStart.Invoke(sceneName);
}

platform::Routine Manager::LoadAsyncRoutine(std::string sceneName, Callback onSceneLoaded,
                                           std::function<void(float)> onProgressUpdate, int minimumLoadTimeMilisec,
                                           std::shared_ptr<platform::AsyncOperation> op) {
    // The progress handed out stays below 0.9: that is where a held load waits.
    while (op->Progress() < 0.9f) {
        if (onProgressUpdate) onProgressUpdate(op->Progress());
        // Waiting in real time keeps the polling going when game time is slowed or paused; 0.02
        // seconds means at most about 50 progress reports a second.
        co_await platform::WaitForSecondsRealtime(0.02);
    }
    // Counted from the end of loading, not from the request.
    if (minimumLoadTimeMilisec >= 1) co_await platform::WaitForSecondsRealtime(minimumLoadTimeMilisec / 1000.0);
    OnSceneAsyncLoaded(sceneName, onSceneLoaded);
}

void Manager::LoadAsync(const std::string& sceneName, std::any data, Callback onSceneLoaded,
                        std::function<void(float)> onProgressUpdate, int minimumLoadTimeMilisec) {
    EnsureInitialized();
    if (!SceneExists(sceneName)) return;
    State& s = S();
    if (s.loadingSceneAsync) Debug::LogException("Loading multiple scenes async at the same time is not supported.");
    s.loadingSceneAsync = true;
    s.interSceneDatas.clear();
    AddSceneData(sceneName, std::make_shared<SceneData>(std::move(data), Callback{}, Callback{}, LoadSceneMode::Single));
    onSceneLoadStart.Invoke(sceneName);
    auto op = platform::SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    if (!op) {
        // The file is there but does not build (logged): stay on the current screen.
        s.loadingSceneAsync = false;
        RestoreMainSceneData();
        return;
    }
    // Holds the finished scene back, so it cannot replace the current screen before the fade-out
    // is over.
    op->SetAllowSceneActivation(false);
    s.loadSceneOperation = op;
    ManagerObject* o = s.object.Get();
    if (!o) {
        // Without a companion nothing runs the routine, so progress reports and the minimum time
        // are skipped and the scene is released right away.
        OnSceneAsyncLoaded(sceneName, onSceneLoaded);
        return;
    }
    // The companion object owns the routine: it lives for the whole run.
    o->StartRoutine(LoadAsyncRoutine(sceneName, std::move(onSceneLoaded), std::move(onProgressUpdate),
                                     minimumLoadTimeMilisec, op));
}

void Manager::OnSceneAsyncLoaded(const std::string& sceneName, const Callback& onSceneLoaded) {
    // Runs before the fade-out, while activation of the new scene is still held, so the callback
    // still finds the old screen in place.
    if (onSceneLoaded) onSceneLoaded();
    State& s = S();
    s.m_MainSceneName = sceneName;
    if (ManagerObject* o = s.object.Get()) o->FadeOutScene();
    else OnFadedOut();
}

void Manager::Add(const std::string& sceneName, std::any data, Callback onShown, Callback onHidden) {
    EnsureInitialized();
    if (!SceneExists(sceneName)) return;
    State& s = S();
    ManagerObject* o = s.object.Get();
    // Goes up only after the existence check, because a screen that cannot open would not reach
    // OnShown, which lowers it again.
    if (o) o->ShieldOn();
    auto sd = std::make_shared<SceneData>(std::move(data), std::move(onShown), std::move(onHidden), LoadSceneMode::Additive);
    // One step above the current top: with the top at 10 and a step of 10, the pop-up gets 20. The
    // data must be in the map before LoadScene, since the controller looks it up by name when it
    // registers.
    sd->SetCanvasSortOrder(GetTopSceneSortOrder() + (o ? o->LayerSortOrderAddedEachCanvas() : 10));
    AddSceneData(sceneName, sd);
    if (!platform::SceneManager::LoadScene(sceneName, LoadSceneMode::Additive)) {
        // Does not build (logged): nothing opens, so nothing may keep the input blocked.
        s.interSceneDatas.erase(sceneName);
        if (o) o->ShieldOff();
    }
}

void Manager::Close(Controller* sender) {
    EnsureInitialized();
    if (!sender) return;
    State& s = S();
    // The default back key handler calls Close on the base screen too, so this is an ordinary case
    // and must leave before the shield goes up.
    if (sender == s.m_MainController.Get()) {
        Debug::Log("Only added scene can be closed.");
        return;
    }
    auto& list = s.m_ControllerList;
    // The screen leaves the stack before its hide animation starts, so an Add or a TopController
    // call made meanwhile already works from the screen below.
    auto it = std::find_if(list.begin(), list.end(), [&](const platform::Ref<Controller>& r) { return r.Get() == sender; });
    if (it == list.end())
        Debug::LogError("Close failed. Scene " + ObjectText(sender) + " is already closed, this can lead to error.");
    else
        list.erase(it);
    if (ManagerObject* o = s.object.Get()) o->ShieldOn();
    sender->Hide();
}

Controller* Manager::TopController() {
    auto& list = S().m_ControllerList;
    // Screens destroyed by a load that brought no screen of its own drop out here.
    while (!list.empty() && !list.front()) list.pop_front();
    return list.empty() ? nullptr : list.front().Get();
}

int Manager::GetTopSceneSortOrder() {
    Controller* top = TopController();
    // With nothing open, counting starts from 0, so a first pop-up lands one step above that.
    if (!top || !top->sceneData) return 0;
    return top->sceneData->canvasSortOrder;
}

int Manager::StackCount() {
    // Called for its pruning, not its result: destroyed screens at the front would otherwise be
    // counted.
    TopController();
    return static_cast<int>(S().m_ControllerList.size());
}

void Manager::OnSceneLoaded(Controller* sender) {
    EnsureInitialized();
    State& s = S();
    const std::string name = sender->SceneName();
    // An empty name means that no base screen has been set in this run yet, so the first
    // controller to register takes the role.
    if (s.m_MainSceneName.empty() || s.m_MainSceneName == name) s.m_MainController = sender;
    auto sd = GetSceneData(name, true);
    // A base screen empties the stack before it joins, so the size test below sees 1. A pop-up
    // over a lone base screen sees 2 and takes the other branch.
    if (sd->loadSceneMode == LoadSceneMode::Single) s.m_ControllerList.clear();
    s.m_ControllerList.emplace_front(sender);
    // Attached before the rest because GetTopSceneSortOrder reads it from the controller. Canvases
    // and backdrop are also ready by the time OnActive runs, so a subclass can rely on them there.
    sender->sceneData = sd;
    sender->SetupCanvas(sd->canvasSortOrder);
    sender->CreateShield();
    sender->OnActive(sd->data);
    if (s.m_ControllerList.size() == 1) {
        ManagerObject* o = s.object.Get();
        if (platform::Camera* cam = sender->GetCamera()) {
            // The screen's camera takes over from here, so it must carry the component that
            // switches the background camera back on; one added by the scene's author is not
            // doubled.
            if (o) o->ToggleBackgroundCamera(false);
            if (!cam->GetGameObject()->GetComponent<ActivateManagerCameraOnDestroy>())
                cam->GetGameObject()->AddComponent<ActivateManagerCameraOnDestroy>();
        } else if (o && (!o->BgCamera() || !o->BgCamera()->ActiveInHierarchy())) {
            Debug::LogWarning("Controller does not have camera and default camera is inactive. Add component "
                              "'ActivateManagerCameraOnDestroy' to custom camera to fix this.");
        }
        // Also covers a lone screen whose name differs from m_MainSceneName. OnFadedIn reads this
        // field, so it is set before the fade-in starts.
        s.m_MainController = sender;
        if (o) o->FadeInScene();
        else OnFadedIn();
        onSceneLoaded.Invoke(sender);
    } else {
        // Without an animation Show finishes at once, so the screen's OnShown and the request's
        // callback can run before the onSceneAdded listeners hear of it.
        sender->Show();
        onSceneAdded.Invoke(sender);
    }
}

void Manager::OnShown(Controller* sender) {
    // Registration calls Show only for pop-ups; a base screen gets its OnShown from OnFadedIn. The
    // shield comes down last, after both handlers have run.
    sender->OnShown();
    if (auto sd = GetSceneData(sender->SceneName(), true); sd->onShown) sd->onShown();
    if (ManagerObject* o = S().object.Get()) o->ShieldOff();
}

void Manager::OnHidden(Controller* sender) {
    State& s = S();
    // Erased first, so a handler below can Add the same scene name again without the duplicate
    // warning. The callbacks stay reachable through the sender's own reference.
    s.interSceneDatas.erase(sender->SceneName());
    // A handler may destroy the sender, so its life is checked again before each further use.
    platform::Ref<Controller> keep(sender);
    sender->OnHidden();
    if (keep && sender->sceneData && sender->sceneData->onHidden) sender->sceneData->onHidden();
    if (keep) onSceneHidden.Invoke(sender);
    if (keep) Unload(sender);
    // Close took the sender off the stack already, so the top here is the screen that was beneath
    // it.
    if (Controller* top = TopController()) top->OnReFocus();
    if (ManagerObject* o = s.object.Get()) o->ShieldOff();
}

void Manager::Unload(Controller* sender) {
    platform::Scene* scene = sender->sceneData ? FindScene(sender->sceneData->scene) : nullptr;
    // The object may have been moved to the scene that outlives loads. The test below refuses to
    // unload that one, since it also holds the companion object.
    if (!scene) scene = sender->GetGameObject()->GetScene();
    // A pop-up already unloaded (closed twice) has nothing left to unload.
    if (!scene || !scene->IsLoaded() || scene == platform::Engine::Current()->DontDestroyScene()) return;
    platform::SceneManager::UnloadSceneAsync(scene);
}

void Manager::OnFadedOut() {
    State& s = S();
    // Only the screen's own handler runs here, so a replaced base screen does not raise
    // onSceneHidden. If the load below fails, the same screen gets OnShown again after fading back
    // in.
    if (Controller* main = s.m_MainController.Get()) main->OnHidden();
    if (s.loadingSceneAsync) {
        // Nothing more is loaded on this path: once released, the held scene activates and its
        // controller registers through OnSceneLoaded.
        if (s.loadSceneOperation) s.loadSceneOperation->SetAllowSceneActivation(true);
        s.loadingSceneAsync = false;
        return;
    }
    if (!platform::SceneManager::LoadScene(s.m_MainSceneName, LoadSceneMode::Single)) {
        // The screen does not build (logged): come back to the one on screen rather than stay black.
        RestoreMainSceneData();
        if (ManagerObject* o = s.object.Get()) o->FadeInScene();
        else OnFadedIn();
    }
}

void Manager::OnFadedIn() {
    if (Controller* main = S().m_MainController.Get()) main->OnShown();
}

Controller* Manager::GetController(platform::Scene* scene) {
    if (!scene) return nullptr;
    // Only root objects are searched, so a controller deeper in the scene is not found; the first
    // match wins.
    for (platform::GameObject* root : scene->RootGameObjects())
        if (auto* c = root->GetComponent<Controller>()) return c;
    return nullptr;
}

void Manager::OnEngineSceneLoaded(platform::Scene* scene, LoadSceneMode) {
    State& s = S();
    // The handle is what Unload later uses to find the scene. Scenes that were not requested
    // through the manager get a default entry here.
    GetSceneData(scene->Name(), true)->scene = scene->Handle();
    if (s.m_MainSceneName.empty()) {
        s.m_MainSceneName = scene->Name();
        s.m_MainController = GetController(scene);
    }
}

} // namespace Tessarine::ScenesManager
