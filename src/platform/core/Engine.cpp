/*
 * Drives the frame and the life of scenes, objects and components. Components that take frame
 * hooks sit in one list per hook, and each component remembers its index there, so destruction
 * nulls a slot and leaves a running pass undisturbed. Enabling queues a component for Start, and
 * Start opens it to the update passes. Destruction, scene loads and scene unloads are requested at
 * any point of a frame but take effect at its end, where the lists are compacted too. Scenes are
 * built in a holder outside the world, then adopted with their hooks. Callbacks may re-enter the
 * engine, so flags are set before hooks run and weak references are checked again afterwards.
 */
#include "platform/core/Engine.h"

#include "platform/core/Application.h"
#include "platform/core/AssetName.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/HookGuard.h"
#include "platform/core/Input.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateLoader.h"

#include <algorithm>
#include <unordered_set>

namespace platform {

namespace {
// The newest living engine; each engine remembers the one before it and puts it back when it goes,
// so nested engines must be destroyed in reverse order of creation.
Engine* g_current = nullptr;

// Depth first, each parent ahead of its children; the recursion goes as deep as the hierarchy.
void CollectTree(GameObject* root, std::vector<GameObject*>& out) {
    out.push_back(root);
    for (Transform* c : root->GetTransform()->Children()) CollectTree(c->GetGameObject(), out);
}
} // namespace

// A scene already built from its file but not yet in the world. The holder owns the objects and
// `roots` only points into it, so both must stay together until activation.
struct Engine::PendingLoad {
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    // Null when the caller wants no progress; such a load cannot be held back from activation.
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> holder;
    std::vector<GameObject*> roots;
};

struct Engine::PendingUnload {
    Ref<Object> unused;
    // A handle rather than a pointer, because the scene may be gone by the time the request is
    // applied.
    int handle = 0;
    std::shared_ptr<AsyncOperation> op;
};

namespace {
struct ModuleEntry {
    std::string name;
    EnginePhase phase;
    int order;
    EngineModule::Factory create;
};
// A function-local static is built on first use, so static initialisers of other source files can
// register before this file's own globals are set up.
std::vector<ModuleEntry>& Modules() {
    static std::vector<ModuleEntry> m;
    return m;
}
std::vector<std::function<void()>>& RunStartHooks() {
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
} // namespace

bool EngineModule::Register(std::string name, EnginePhase phase, int order, Factory create) {
    auto& m = Modules();
    m.push_back({std::move(name), phase, order, std::move(create)});
    // Sorted at each registration because static initialisers of different files run in no fixed
    // order. Phase decides first: a Devices module of order 50 still comes before a Simulation
    // module of order 10. A module registered later reaches only engines created after that.
    std::stable_sort(m.begin(), m.end(), [](auto& a, auto& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    // The result lets a static variable's initialiser make the call.
    return true;
}

std::vector<std::string> EngineModule::Names() {
    std::vector<std::string> names;
    for (auto& m : Modules())
        names.push_back(m.name);
    return names;
}

bool Engine::OnRunStart(std::function<void()> reset) {
    RunStartHooks().push_back(std::move(reset));
    return true;
}

// Becomes current before the reset hooks and module factories run, so both can use
// Engine::Current(). The surviving scene exists by then too.
Engine::Engine(std::unique_ptr<Clock> clock) : _clock(std::move(clock)) {
    _previous = g_current;
    g_current = this;
    _time.realStart = _clock->Now();
    // Starting from the present reading keeps the clock's absolute value out of the first frame's
    // delta.
    _time.lastReal = _time.realStart;
    _dontDestroy = std::make_unique<Scene>("DontDestroyOnLoad", "", true);
    for (auto& reset : RunStartHooks())
        reset();
    for (auto& m : Modules()) {
        // A factory may return null, and the module then has no system in this engine.
        if (auto system = m.create(*this)) {
            _systems.push_back(system.get());
            _ownedSystems.push_back(std::move(system));
        }
    }
}

Engine::~Engine() {
    Shutdown();
    // Objects may unsubscribe or touch the scheduler while they go.
    for (auto& s : _scenes) {
        // A copy of the roots, since destroying a tree takes its root off the scene's own list.
        auto roots = s->RootGameObjects();
        for (GameObject* r : roots) DestroyObjectTree(r);
    }
    {
        auto roots = _dontDestroy->RootGameObjects();
        for (GameObject* r : roots) DestroyObjectTree(r);
    }
    _scheduler.Clear();
    _pendingLoads.clear();
    _scenes.clear();
    _dontDestroy.reset();
    // Module systems outlive every object that may use them.
    _systems.clear();
    while (!_ownedSystems.empty()) _ownedSystems.pop_back();
    Input::Reset();
    g_current = _previous;
}

Engine* Engine::Current() { return g_current; }

// The active state is read again for each component, so one that an earlier hook disabled is
// skipped. Components a hook appends to its own object are reached in the same pass.
template <class Fn> void Engine::ForEachActiveComponent(const char* name, Fn&& hook) {
    ForEachWorldObject([name, &hook](GameObject* go) {
        if (!go->ActiveInHierarchy()) return;
        // By index: a hook may add components to its own object.
        for (size_t i = 0; i < go->Components().size(); ++i) {
            Component* c = go->Components()[i].get();
            if (c->IsActiveAndEnabled()) CallHook(c, name, [&] { hook(c); });
        }
    });
}

void Engine::Shutdown() {
    if (_shutDown) return;
    // Set before the hooks, so a quit hook that calls Shutdown again returns at once.
    _shutDown = true;
    ForEachActiveComponent("OnApplicationQuit", [](Component* c) { c->OnApplicationQuit(); });
    Application::NotifyQuitting();
    PlayerPrefs::Save();
}

// The engine does not own a system added here: the caller keeps it alive and removes it before
// freeing it. It runs after the systems already listed.
void Engine::AddSystem(EngineSystem* system) { _systems.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(_systems, system); }

void Engine::QueueFocus(bool focused) { _platformEvents.emplace_back(0, focused); }
void Engine::QueuePause(bool paused) { _platformEvents.emplace_back(1, paused); }

Scene* Engine::CreateScene(const std::string& name) {
    _scenes.push_back(std::make_unique<Scene>(name, "", true));
    Scene* s = _scenes.back().get();
    if (!_activeScene) _activeScene = s;
    return s;
}

void Engine::ForEachWorldObject(const std::function<void(GameObject*)>& f) const {
    // Snapshots: a callback may create or destroy objects.
    std::vector<GameObject*> all;
    for (auto& s : _scenes)
        for (auto& o : s->_objects) all.push_back(o.get());
    for (auto& o : _dontDestroy->_objects) all.push_back(o.get());
    // Weak references: an object destroyed by an earlier callback yields null and is skipped, and
    // one created during the pass is not visited.
    std::vector<Ref<GameObject>> refs(all.begin(), all.end());
    for (auto& r : refs)
        if (GameObject* go = r.Get()) f(go);
}

// ---- frame ---------------------------------------------------------------------------------------

void Engine::Frame() {
    ++_time.frameCount;
    double now = _clock->Now();
    // A clock that steps backwards counts as no time passed.
    double realDt = std::max(0.0, now - _time.lastReal);
    _time.lastReal = now;
    _time.unscaledDeltaTime = static_cast<float>(realDt);
    _time.unscaledTime += realDt;
    // The cap applies to real time, before scaling. After a 2 s stall with a cap of 1/3 and a time
    // scale of 0.5, game time moves by about 0.167 s while unscaled time moves by the full 2 s.
    double dt = std::min(realDt, static_cast<double>(_time.maximumDeltaTime)) * _time.timeScale;
    _time.deltaTime = static_cast<float>(dt);
    _time.time += dt;

    PollPlatform();
    // Ahead of the fixed steps, so a component waiting from the last frame has started before its
    // first FixedUpdate.
    RunStarts();
    RunFixedSteps();
    RunStarts();
    ForEachListed(detail::UpdateList, [](Component* c) { CallHook(c, "Update", [c] { c->Update(); }); });
    _scheduler.RunFramePass();
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Update();
    ForEachListed(detail::LateUpdateList,
                  [](Component* c) { CallHook(c, "LateUpdate", [c] { c->LateUpdate(); }); });
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->Render();
    _scheduler.RunEndOfFramePass();
    // Runs before the scene changes so that marked objects are gone when scenes switch, and again
    // after them for whatever their hooks and events marked. Systems therefore get
    // OnSceneObjectsDestroyed twice a frame, even when nothing was destroyed.
    RemoveDestroyed();
    ApplySceneChanges();
    RemoveDestroyed();
    SavePreferencesWhenDue();
}

void Engine::SavePreferencesWhenDue() {
    // Only an open file is written; changes made before it opens wait for it.
    if (!PlayerPrefs::IsOpen() || !PlayerPrefs::HasPendingChanges()) {
        _prefsChangedAt = -1;
        return;
    }
    // Later changes do not move this time. With a change first seen at 10.0 and another at 10.2,
    // the save still falls in the first frame at or after 10.5, so steady changes cannot postpone
    // it. Unscaled time keeps it running while the game is paused by a time scale of 0.
    if (_prefsChangedAt < 0) _prefsChangedAt = _time.unscaledTime;
    if (_time.unscaledTime - _prefsChangedAt + 1e-9 < PREFS_SAVE_DELAY) return;
    PlayerPrefs::Save();
    // A failed save keeps its changes pending: it is tried again after another delay, not each frame.
    _prefsChangedAt = PlayerPrefs::HasPendingChanges() ? _time.unscaledTime : -1;
}

void Engine::PollPlatform() {
    // Polling and the queue come before the events are taken, so a focus or pause change queued by
    // either is delivered in this same frame.
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->PollEvents();
    MainThreadQueue::Drain();
    Input::BeginFrame();
    // Taken out of the member first: a hook that queues another event adds it to the next frame
    // and does not disturb this loop.
    auto events = std::move(_platformEvents);
    _platformEvents.clear();
    for (auto& [kind, value] : events) {
        if (kind == 0) BroadcastFocus(value);
        else BroadcastPause(value);
    }
}

void Engine::BroadcastFocus(bool focused) {
    Application::NotifyFocus(focused);
    ForEachActiveComponent("OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
    // What the hooks changed is written too: the app may be ended without another frame.
    if (!focused && PlayerPrefs::IsOpen()) PlayerPrefs::Save();
}

void Engine::BroadcastPause(bool paused) {
    Application::NotifyPause(paused);
    ForEachActiveComponent("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
    if (paused && PlayerPrefs::IsOpen()) PlayerPrefs::Save();
}

void Engine::RunStarts() {
    // In place: components queued by a Start run in this pass, destroyed ones are nulled.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i];
        if (!c) continue;
        // The slot and flag are cleared before Start, so removing the component later does not
        // write to a queue index that no longer belongs to it.
        _startQueue[i] = nullptr;
        c->_startQueued = false;
        // A component disabled while waiting is dropped here but not lost: OnComponentEnabled
        // queues it again.
        if (c->_started || !c->_enableCalled || c->IsDestroyMarked()) continue;
        // Set before the call, so a component that disables and enables itself inside Start is not
        // queued for a second one.
        c->_started = true;
        CallHook(c, "Start", [c] { c->Start(); });
        // Worked out after Start, which may have disabled the component or marked it for
        // destruction.
        c->_canUpdate = c->_enableCalled && !c->IsDestroyMarked();
    }
    _startQueue.clear();
}

void Engine::RunFixedSteps() {
    float fdt = _time.fixedDeltaTime;
    if (_time.timeScale <= 0 || fdt <= 0) {
        // Nothing accumulates while stepping is off, so no burst of steps follows.
        _time.fixedTime = _time.time;
        return;
    }
    // With a step of 0.02 and 0.05 s of new game time, two steps run and about 0.01 s carries over
    // to the next frame. The small tolerance keeps rounding in the sums from delaying a step that
    // is due.
    while (_time.fixedTime + fdt <= _time.time + 1e-9) {
        _time.fixedTime += fdt;
        ++_time.fixedStepCount;
        _time.inFixedStep = true;
        ForEachListed(detail::FixedUpdateList,
                      [](Component* c) { CallHook(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
        for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->FixedStep(fdt);
        _time.inFixedStep = false;
        // A change of the step applies from the next iteration.
        fdt = _time.fixedDeltaTime;
        if (fdt <= 0 || _time.timeScale <= 0) {
            // Stepping was switched off during the step: the remaining time is dropped, so it
            // cannot come back as a burst later.
            _time.fixedTime = _time.time;
            break;
        }
    }
}

template <class Fn> void Engine::ForEachListed(detail::HookList list, Fn&& fn) {
    auto& v = _lists[list];
    // The length is fixed at the start, so components attached during the pass wait for the next
    // one. Reading by index stays valid when the list grows, and slots of destroyed components
    // read as null.
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = v[i];
        if (c && c->_canUpdate) fn(c);
    }
}

// ---- components ------------------------------------------------------------------------------------

void Engine::OnComponentAttached(Component* c, unsigned char hooks) {
    // Bit k of `hooks` stands for list k: a value of 5 puts the component in lists 0 and 2. Attach
    // a component only once, as a second call would overwrite its indices and leave the old
    // entries behind.
    for (int k = 0; k < detail::HOOK_LIST_COUNT; ++k)
        if (hooks & (1 << k)) {
            c->_listIndex[k] = static_cast<int>(_lists[k].size());
            _lists[k].push_back(c);
        }
}

void Engine::OnComponentEnabled(Component* c) {
    // Set before OnEnable, so a component that disables itself there clears the flag again and the
    // checks below see it.
    c->_enableCalled = true;
    CallHook(c, "OnEnable", [c] { c->OnEnable(); });
    if (!c->_started) {
        if (!c->_startQueued && c->_enableCalled) {
            c->_startQueued = true;
            c->_startIndex = static_cast<int>(_startQueue.size());
            _startQueue.push_back(c);
        }
    } else {
        // Already started, so updates resume without another Start.
        c->_canUpdate = c->_enableCalled && !c->IsDestroyMarked();
    }
}

void Engine::OnComponentDisabled(Component* c) {
    c->_enableCalled = false;
    // Cleared before the hook, so the component drops out of an update pass in progress. A waiting
    // start entry stays queued and RunStarts skips it.
    c->_canUpdate = false;
    CallHook(c, "OnDisable", [c] { c->OnDisable(); });
}

// Slots are nulled rather than erased, as a pass may be walking the list and the other components'
// indices must hold. Clearing the flag and indices makes a second call harmless to the lists.
void Engine::UnlistComponent(Component* c) {
    if (c->_startQueued) {
        _startQueue[c->_startIndex] = nullptr;
        c->_startQueued = false;
    }
    for (int k = 0; k < detail::HOOK_LIST_COUNT; ++k)
        if (c->_listIndex[k] >= 0) {
            _lists[k][c->_listIndex[k]] = nullptr;
            c->_listIndex[k] = -1;
            _listsDirty[k] = true;
        }
    _scheduler.StopAllLinkedTo(c);
    _scheduler.CancelDelaysLinkedTo(c);
}

// Marks only: updates stop now, while OnDisable, OnDestroy and the freeing wait for
// RemoveDestroyed. The whole tree is marked but just its root is queued, because destroying the
// root takes the rest along.
void Engine::MarkDestroy(Object* object) {
    if (!object || object->_destroyMarked) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        for (GameObject* g : tree) {
            g->_destroyMarked = true;
            for (auto& c : g->_components) {
                c->_destroyMarked = true;
                c->_canUpdate = false;
            }
        }
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // Tree walks and parent links go through the transform, so an object cannot lose it on its
        // own.
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.");
            return;
        }
        c->_destroyMarked = true;
        c->_canUpdate = false;
    }
    _destroyQueue.emplace_back(object);
}

// Unlike MarkDestroy, the hooks run and the memory is freed before this returns. Null matches
// neither cast and does nothing.
void Engine::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Debug::LogError("Destroying the transform component is not permitted. Destroy the game object instead.");
            return;
        }
        DestroyComponentNow(c);
    }
}

void Engine::DestroyComponentNow(Component* c) {
    c->_destroyMarked = true;
    c->_canUpdate = false;
    if (c->_enableCalled) OnComponentDisabled(c);
    // A component that was never awoken gets no OnDestroy.
    if (c->_awoken) CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
    UnlistComponent(c);
    GameObject* go = c->GetGameObject();
    // Looked up after the hooks, which may have changed the component list.
    auto it = std::find_if(go->_components.begin(), go->_components.end(), [&](auto& p) { return p.get() == c; });
    if (it != go->_components.end()) {
        // Held until the end of the block, so the component's destructor runs when the list no
        // longer contains it.
        auto owned = std::move(*it);
        go->_components.erase(it);
    }
}

// Works in passes over the tree: mark, OnDisable throughout, OnDestroy throughout, unlist, then
// free. Thus the tree's OnDisable hooks come before its first OnDestroy, and a hook can still
// reach the other objects of the tree.
void Engine::DestroyObjectTree(GameObject* root) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (GameObject* g : tree) {
        g->_destroyMarked = true;
        for (auto& c : g->_components) {
            c->_destroyMarked = true;
            c->_canUpdate = false;
        }
    }
    // Hooks may destroy or create other objects; objects of this tree stay alive until the end.
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_enableCalled) OnComponentDisabled(c);
        }
    }
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->_components.size(); ++i) {
            Component* c = g->_components[i].get();
            if (c->_awoken && c != g->_transform) CallHook(c, "OnDestroy", [c] { c->OnDestroy(); });
        }
    }
    for (auto& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (auto& c : g->_components) UnlistComponent(c.get());
        _scheduler.StopAllLinkedTo(g);
        _scheduler.CancelDelaysLinkedTo(g);
    }
    // A hook may have destroyed this same root in a nested call, which then finished the work.
    if (!refs.front()) return;
    Transform* t = root->GetTransform();
    Scene* scene = root->GetScene();
    if (t->Parent()) t->Parent()->RemoveChild(t);
    else if (scene) scene->RemoveRoot(root);
    std::unordered_set<GameObject*> doomed(tree.begin(), tree.end());
    std::vector<std::unique_ptr<GameObject>> owned;
    if (scene) {
        // Ownership is moved out and the emptied slots erased before anything is freed, so the
        // destructors find the scene's list in order.
        for (auto& o : scene->_objects)
            if (doomed.count(o.get())) owned.push_back(std::move(o));
        std::erase_if(scene->_objects, [](auto& o) { return !o; });
    }
    // Children before parents, so no child reads a freed parent.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it) it->reset();
}

void Engine::RemoveDestroyed() {
    // Repeats because OnDisable and OnDestroy hooks may mark more objects; those go in this call
    // as well. An object freed with an earlier tree gives a null reference and is passed over.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& r : queue) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyObjectTree(go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
    for (int k = 0; k < detail::HOOK_LIST_COUNT; ++k) {
        if (!_listsDirty[k]) continue;
        auto& v = _lists[k];
        std::erase(v, nullptr);
        // Compaction shifts entries: in [A, null, C], C moves from 2 to 1, and a stale index would
        // make UnlistComponent null the wrong slot. This is also why compaction must stay outside
        // the update passes.
        for (size_t i = 0; i < v.size(); ++i) v[i]->_listIndex[k] = static_cast<int>(i);
        _listsDirty[k] = false;
    }
    for (size_t i = 0; i < _systems.size(); ++i) _systems[i]->OnSceneObjectsDestroyed();
}

// ---- scenes ------------------------------------------------------------------------------------------

bool Engine::RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op) {
    // The file is read and built during the request, so a bad name, a missing file or a failed
    // build is logged and returns false with nothing queued. Only the activation waits for
    // ApplySceneChanges.
    if (auto problem = AssetNameProblem(name); !problem.empty()) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + problem + ".");
        return false;
    }
    auto file = Resources::AssetRoot() / "Scenes" / (name + ".json");
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it does not exist (" +
                        ("Scenes/" + name + ".json") + ").");
        return false;
    }
    auto load = std::make_unique<PendingLoad>();
    load->name = name;
    load->mode = mode;
    load->op = std::move(op);
    // The holder is not among the loaded scenes, so world passes do not reach its objects before
    // adoption.
    load->holder = std::make_unique<Scene>(name, file.string(), false);
    std::string error;
    if (!TemplateLoader::BuildFile(file.string(), "Scenes/" + name + ".json", *load->holder, load->roots, error)) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded: " + error);
        return false;
    }
    // Stays at 0.9 until activation sets it to 1.
    if (load->op) load->op->_progress = 0.9f;
    _pendingLoads.push_back(std::move(load));
    return true;
}

std::shared_ptr<AsyncOperation> Engine::RequestUnload(Scene* scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (!scene || it == _scenes.end()) {
        Debug::LogError("Unloading an invalid scene.");
        return nullptr;
    }
    auto u = std::make_unique<PendingUnload>();
    u->handle = scene->Handle();
    u->op = std::make_shared<AsyncOperation>();
    auto op = u->op;
    _pendingUnloads.push_back(std::move(u));
    return op;
}

bool Engine::SetActiveScene(Scene* scene) {
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return false;
    Scene* old = _activeScene;
    _activeScene = scene;
    // Choosing the scene that is already active succeeds without a notification.
    if (old != scene) SceneManager::activeSceneChanged().Invoke(old, scene);
    return true;
}

void Engine::ApplySceneChanges() {
    // Moved out first, so an unload requested from a callback waits for the next frame. Unloads
    // come before loads.
    auto unloads = std::move(_pendingUnloads);
    _pendingUnloads.clear();
    for (auto& u : unloads) {
        auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s->Handle() == u->handle; });
        if (it != _scenes.end()) UnloadNow(it->get());
        // The operation completes even when its scene has already gone, for example after two
        // requests for the same one, so a caller waiting on it is released.
        u->op->_progress = 1;
        u->op->_done = true;
        u->op->completed.Invoke(u->op.get());
    }
    // In request order; one waiting for activation holds back those after it.
    while (!_pendingLoads.empty()) {
        auto& front = _pendingLoads.front();
        if (front->op && !front->op->_allowActivation) {
            front->op->_progress = 0.9f;
            break;
        }
        // Leaves the queue before activation, whose callbacks may add loads and move the queue's
        // storage. Such a load can still activate in this same loop.
        auto load = std::move(front);
        _pendingLoads.erase(_pendingLoads.begin());
        ActivateLoad(*load);
    }
}

void Engine::UnloadNow(Scene* scene) {
    // Objects go while the scene is still listed, so their hooks can find it among the loaded
    // scenes.
    auto roots = scene->RootGameObjects();
    for (GameObject* r : roots)
        DestroyObjectTree(r);
    // Searched again because the hooks above may have changed the scene list.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (it == _scenes.end()) return;
    auto owned = std::move(*it);
    _scenes.erase(it);
    if (_activeScene == scene) _activeScene = _scenes.empty() ? nullptr : _scenes.front().get();
    owned->_loaded = false;
    // The scene object lives until the handlers return; they must not keep the pointer.
    SceneManager::sceneUnloaded().Invoke(owned.get());
}

void Engine::ActivateLoad(PendingLoad& load) {
    if (load.mode == LoadSceneMode::Single) {
        while (!_scenes.empty()) UnloadNow(_scenes.back().get());
    }
    _scenes.push_back(std::make_unique<Scene>(load.name, load.holder->Path(), true));
    Scene* scene = _scenes.back().get();
    // Read after the unloads, so in Single mode activeSceneChanged reports null as the old scene.
    Scene* old = _activeScene;
    // Set before adoption, so the hooks of the new objects already see this scene as active in
    // Single mode.
    if (load.mode == LoadSceneMode::Single || !_activeScene) _activeScene = scene;
    for (GameObject* root : load.roots) AdoptIntoWorld(*load.holder, root, scene, nullptr);
    if (old != _activeScene) SceneManager::activeSceneChanged().Invoke(old, _activeScene);
    if (load.op) {
        load.op->_progress = 1;
        load.op->_done = true;
        load.op->completed.Invoke(load.op.get());
    }
    SceneManager::sceneLoaded().Invoke(scene, load.mode);
}

void Engine::AdoptIntoWorld(Scene& holder, GameObject* root, Scene* target, Transform* parent) {
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    // A parent decides the scene, whatever `target` says, as a tree must live in one scene with
    // its parent.
    if (parent) target = parent->GetGameObject()->GetScene();
    if (!target) target = _activeScene ? _activeScene : CreateScene("Untitled");
    // Equal counts mean the holder contains nothing but this tree. A holder of 5 objects with a
    // tree of 3 takes the other branch, where each object is released singly.
    if (holder._objects.size() == tree.size()) {
        // The holder holds just this tree (a fresh copy): move it whole.
        for (auto& owned : holder._objects) target->Adopt(std::move(owned));
        holder._objects.clear();
        holder._roots.clear();
    } else {
        for (GameObject* g : tree) target->Adopt(holder.Release(g));
    }
    if (parent) {
        root->GetTransform()->_parent = parent;
        parent->_children.push_back(root->GetTransform());
    } else {
        target->AddRoot(root);
    }
    // The whole tree is listed before RefreshActive, so the hooks it sets off find the components
    // of the other objects already attached.
    for (GameObject* g : tree)
        for (auto& c : g->_components) OnComponentAttached(c.get(), c->_hooks);
    root->RefreshActive();
}

} // namespace platform
