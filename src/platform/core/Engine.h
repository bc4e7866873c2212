// The engine's frame loop and the owner of scenes, time, routines and systems (physics,
// rendering, input backends plug in as EngineSystems). One Engine at a time; main thread only.
//
// One frame, in order:
//  1. platform events (systems' PollEvents, the main-thread queue, focus/pause, keys);
//  2. Start for components that have not started;
//  3. fixed steps while the accumulator holds one: FixedUpdate, then each system's FixedStep
//     (physics and its callbacks); none while the time scale or the fixed step is 0;
//  4. Start for components created during the steps, then Update;
//  5. routines and delayed calls (game or real time), then each system's Update (tweens);
//  6. LateUpdate; systems' Render; end-of-frame routines;
//  7. destroyed objects are removed; pending scene loads and unloads take effect.
#pragma once

#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Component;
class GameObject;
class Scene;
class Transform;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollEvents() {}
    virtual void FixedStep(float /*seconds*/) {}
    // Phase 5, after routines and delayed calls: per-frame work such as tweens.
    virtual void Update() {}
    virtual void Render() {}
    virtual void OnSceneObjectsDestroyed() {}
};

class Engine;

// Where a module's system stands in the engine. Systems are made, polled, stepped, updated and
// rendered by phase, then by their order inside it (lowest first; registration order breaks
// ties), and destroyed in reverse. The program's module list (src/app) says which modules link.
enum class EnginePhase {
    Devices = 0,      // outputs others drive during their update (sound volumes under tweens)
    Simulation = 1,   // the world's motion: animated values, physics
    Interaction = 2,  // pointer and keys after the window's event pump, then what reads them
    Presentation = 3, // what the frame shows
    Services = 4,     // platform services: ads, analytics, remote settings
    Overlay = 5,      // drawn over the finished frame
};

// Engine modules (physics, rendering, audio) give every new Engine its own system, created in
// phase order after the engine is set up and destroyed after its objects are gone.
// Register from a static initialiser in the module's .cpp.
class EngineModule {
public:
    using Factory = std::function<std::unique_ptr<EngineSystem>(Engine&)>;
    static bool Register(std::string name, EnginePhase phase, int order, Factory create);
    // The registered modules' names, in the order their systems are made.
    static std::vector<std::string> Names();
};

struct TimeState {
    double time = 0;             // scaled game time
    double unscaledTime = 0;
    double fixedTime = 0;
    double realStart = 0;        // clock reading at engine start
    double lastReal = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0; // fixed steps begun since the engine started
    bool inFixedStep = false;
};

class Engine {
public:
    explicit Engine(std::unique_ptr<Clock> clock);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();
    // Start of a run: each new Engine calls `reset` first, before its modules are made. Code
    // that keeps state of one run in statics (a game run; each test's engine) clears it here.
    // Register from a static initialiser; returns true.
    static bool OnRunStart(std::function<void()> reset);

    // A frame; preferences changed in it reach the file within PREFS_SAVE_DELAY seconds of real
    // time (batched), and at once when the app loses focus or is paused, as a phone may end it then.
    void Frame();
    static constexpr double PREFS_SAVE_DELAY = 0.5;
    // Orderly quit: OnApplicationQuit on every component, the quitting notification, saved
    // preferences. Idempotent; the destructor calls it too.
    void Shutdown();
    bool QuitRequested() const { return _quitRequested; }
    void RequestQuit() { _quitRequested = true; }

    Clock& GetClock() const { return *_clock; }
    TimeState& GetTime() { return _time; }
    Scheduler& GetScheduler() { return _scheduler; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);
    // The module system of type T, or null.
    template <class T>
    T* GetSystem() const {
        for (auto& s : _ownedSystems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Platform events, delivered in phase 1 of the next frame.
    void QueueFocus(bool focused);
    void QueuePause(bool paused);

    // Scenes.
    Scene* ActiveScene() const { return _activeScene; }
    Scene* DontDestroyScene() { return _dontDestroy.get(); }
    const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return _scenes; }
    Scene* CreateScene(const std::string& name); // an empty loaded scene, made active if none is
    // Every object of every loaded scene, the surviving scene included, in creation order.
    void ForEachWorldObject(const std::function<void(GameObject*)>& f) const;

    // Used by GameObject and Component.
    void OnComponentAttached(Component* c, unsigned char hooks);
    void OnComponentEnabled(Component* c);
    void OnComponentDisabled(Component* c);
    void MarkDestroy(Object* object);
    void DestroyNow(Object* object);

    // Scene loads, from SceneManager.
    bool RequestLoad(const std::string& name, LoadSceneMode mode, std::shared_ptr<AsyncOperation> op);
    std::shared_ptr<AsyncOperation> RequestUnload(Scene* scene);
    bool SetActiveScene(Scene* scene);
    // Moves a tree built in a holder scene into `target` (under `parent` when given) and runs
    // the hooks of its objects.
    void AdoptIntoWorld(Scene& holder, GameObject* root, Scene* target, Transform* parent);

private:
    struct PendingLoad;
    struct PendingUnload;
    void PollPlatform();
    void RunStarts();
    void RunFixedSteps();
    template <class Fn> void ForEachListed(detail::HookList list, Fn&& fn);
    // `hook` on every active and enabled component of every active object of the world; `name`
    // is the hook's, for the error logged when it throws.
    template <class Fn> void ForEachActiveComponent(const char* name, Fn&& hook);
    void RemoveDestroyed();
    void ApplySceneChanges();
    void ActivateLoad(PendingLoad& load);
    void UnloadNow(Scene* scene);
    void DestroyObjectTree(GameObject* object);
    void DestroyComponentNow(Component* c);
    void UnlistComponent(Component* c);
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void SavePreferencesWhenDue();

    std::unique_ptr<Clock> _clock;
    TimeState _time;
    Scheduler _scheduler;
    std::vector<EngineSystem*> _systems;
    std::vector<std::unique_ptr<EngineSystem>> _ownedSystems;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _dontDestroy;
    Scene* _activeScene = nullptr;
    std::vector<Component*> _lists[detail::HOOK_LIST_COUNT]; // by detail::HookList
    bool _listsDirty[detail::HOOK_LIST_COUNT] = {};
    std::vector<Component*> _startQueue; // entries are nulled when their component goes
    std::vector<Ref<Object>> _destroyQueue;
    std::vector<std::unique_ptr<PendingLoad>> _pendingLoads;
    std::vector<std::unique_ptr<PendingUnload>> _pendingUnloads;
    std::vector<std::pair<int, bool>> _platformEvents; // 0 focus, 1 pause
    bool _quitRequested = false;
    bool _shutDown = false;
    double _prefsChangedAt = -1; // unscaled time the oldest unsaved preference change was seen; -1 none
    Engine* _previous = nullptr;
};

} // namespace platform
