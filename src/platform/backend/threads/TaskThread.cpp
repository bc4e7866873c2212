// One std::thread per TaskThread. The folder implements sdk/local/TaskThread.h and the
// EventLog's writer thread (EventLog.cpp) on the desktop; the browser runs both on its main loop.
#include "platform/sdk/local/TaskThread.h"

#include "platform/core/Debug.h"

#include <exception>
#include <memory>
#include <string>

namespace platform::sdk {

TaskThread::~TaskThread() {
    _stopping.store(true, std::memory_order_relaxed);
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void TaskThread::Post(std::function<void()> job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
}

std::function<void()> TaskThread::Hold() {
    {
        std::lock_guard lock(_mutex);
        ++_holds;
    }
    auto released = std::make_shared<std::atomic<bool>>(false);
    return [this, released] {
        if (released->exchange(true)) return;
        {
            std::lock_guard lock(_mutex);
            --_holds;
        }
        _wake.notify_all();
    };
}

void TaskThread::Run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || (!_jobs.empty() && _holds == 0); });
        if (_jobs.empty()) return;
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        // A job reports its own failures through its task.
        RunGuarded(job);
        lock.lock();
    }
}

} // namespace platform::sdk
