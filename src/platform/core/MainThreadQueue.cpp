/*
 * Collects posted callables in one mutex-guarded list until Drain moves the whole list out and
 * runs it in order on the calling thread. The lock is held just long enough to touch the list, so
 * no posted code runs under it.
 */
#include "platform/core/MainThreadQueue.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace platform {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> actions;
};
Queue& TheQueue() {
    static Queue q;
    return q;
}
} // namespace

void MainThreadQueue::Post(std::function<void()> action) {
    // Calling an empty std::function throws bad_function_call, so one is never queued.
    if (!action) return;
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.actions.push_back(std::move(action));
}

int MainThreadQueue::Drain() {
    auto& q = TheQueue();
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // The swap takes the same time for any queue length and leaves an empty list for new
        // posts.
        batch.swap(q.actions);
    }
    // Run outside the lock: actions post, and workers must not wait on a long action.
    for (auto& action : batch) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("main-thread action threw: ") + e.what());
        } catch (...) {
            Debug::LogException("main-thread action threw a non-standard exception");
        }
    }
    // Actions that threw are counted too.
    return static_cast<int>(batch.size());
}

int MainThreadQueue::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.actions.size());
}

void MainThreadQueue::Clear() {
    auto& q = TheQueue();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.actions);
    }
    // Destroyed outside the lock, in case a capture's destructor posts.
}

} // namespace platform
