// Moves work from mediation SDK threads onto the main thread. Post from any thread; the live
// dispatcher (a component on the facade's template) runs the queue once per frame in its
// Update, in posting order, and actions posted while it drains (also by a running action) run
// in the same frame. The queue is the only locked structure of the advertising layer.
#pragma once

#include "platform/core/Component.h"

#include <cstddef>
#include <functional>

class ThreadDispatcher : public platform::Component {
public:
    // Any thread. A null action throws std::invalid_argument naming "action"; the queue is left
    // as it was.
    static void ExecuteOnMainThread(std::function<void()> action);
    // The live dispatcher; else one found among the loaded objects; else a new persistent
    // object "ThreadDispatcher" carrying one.
    static ThreadDispatcher* Instance();

    // Main thread: runs the queue until it is empty; returns how many actions ran. An action
    // that throws is logged and the rest still run.
    static int Drain();
    static std::size_t Pending();
    // Drops what has not run (a new run starts with an empty queue).
    static void Clear();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static platform::Ref<ThreadDispatcher> _instance;
};
