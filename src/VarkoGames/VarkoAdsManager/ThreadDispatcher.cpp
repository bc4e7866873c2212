/*
 * Keeps one process-wide queue of functions behind a mutex: threads append to it, and the Update
 * of the one registered component takes the functions out and runs them. The queue exists apart
 * from the component, so work posted before a dispatcher lives waits for it. Awake, Instance and
 * OnDestroy maintain the static reference that decides which component may drain.
 */
#include "VarkoGames/VarkoAdsManager/ThreadDispatcher.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>

REGISTER_COMPONENT(ThreadDispatcher);

platform::Ref<ThreadDispatcher> ThreadDispatcher::_instance;

namespace {

struct Queue {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
};

// Made before first use and never replaced.
Queue& TheQueue() {
    // A function-local static is built thread-safely on the first call, even if that call comes
    // from a worker.
    static Queue q;
    return q;
}

[[maybe_unused]] const bool CLEAR_EACH_RUN = platform::Engine::OnRunStart(&ThreadDispatcher::Clear);

} // namespace

void ThreadDispatcher::ExecuteOnMainThread(std::function<void()> action) {
    // Checked before the lock, so an empty function never reaches Drain.
    if (!action) throw std::invalid_argument("action");
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.actions.push_back(std::move(action));
}

int ThreadDispatcher::Drain() {
    Queue& q = TheQueue();
    int ran = 0;
    for (;;) {
        std::function<void()> action;
        {
            // The count is read under the lock too: a worker may be appending at this moment.
            std::lock_guard guard(q.lock);
            if (q.actions.empty()) break;
            // Moved out so that the action runs with the lock released; one that posts again would
            // otherwise block on the mutex its own thread holds.
            action = std::move(q.actions.front());
            q.actions.pop_front();
        }
        // Counted before the call, so an action that throws is included in the result.
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            platform::Debug::LogException(std::string("ThreadDispatcher: ") + e.what());
        } catch (...) {
            platform::Debug::LogException("ThreadDispatcher: an action threw");
        }
    }
    return ran;
}

std::size_t ThreadDispatcher::Pending() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    return q.actions.size();
}

void ThreadDispatcher::Clear() {
    Queue& q = TheQueue();
    std::lock_guard guard(q.lock);
    q.actions.clear();
}

ThreadDispatcher* ThreadDispatcher::Instance() {
    if (ThreadDispatcher* live = _instance.Get()) return live;
    if (platform::Engine* engine = platform::Engine::Current()) {
        ThreadDispatcher* found = nullptr;
        engine->ForEachWorldObject([&](platform::GameObject* go) {
            if (!found) found = go->GetComponent<ThreadDispatcher>();
        });
        if (found) {
            _instance = found;
            return found;
        }
    }
    platform::GameObject* go = platform::GameObject::Create("ThreadDispatcher");
    auto* made = go->AddComponent<ThreadDispatcher>();
    platform::DontDestroyOnLoad(go);
    _instance = made;
    return made;
}

void ThreadDispatcher::Awake() {
    // The first component to awake claims the role; later ones leave the reference alone.
    if (!_instance) _instance = this;
}

void ThreadDispatcher::Update() {
    // One dispatcher drains; a second one (another template) stays idle.
    if (_instance.Get() == this) Drain();
}

void ThreadDispatcher::OnDestroy() {
    // Only the registered dispatcher gives up the role. Actions still queued stay for the next
    // one.
    if (_instance.Get() == this) _instance.Reset();
}
