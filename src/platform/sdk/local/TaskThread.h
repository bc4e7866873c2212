// One worker thread that runs posted jobs in order: the local services' stand-in for the
// threads a real SDK completes its tasks on. Owned by one service; Post from any thread.
// Destruction asks running jobs to give up early (Stopping), runs what is queued, then joins.
#pragma once

#include "platform/core/Debug.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace platform::sdk {

class TaskThread {
public:
    TaskThread() = default;
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    // The thread starts with the first job.
    void Post(std::function<void()> job);
    // Set once the owner is going away: network jobs cut their waits short.
    bool Stopping() const { return _stopping.load(std::memory_order_relaxed); }
    const std::atomic<bool>& StopFlag() const { return _stopping; }
    // From a running job whose work finishes elsewhere (a browser's request): the jobs behind it
    // wait until the returned function is called. Calling it again does nothing. Destruction
    // runs what is queued without waiting for it.
    std::function<void()> Hold();

private:
    void Run();
    // One job; anything escaping it is a bug in it, logged, and the worker goes on.
    static void RunGuarded(std::function<void()>& job) {
        try {
            job();
        } catch (const std::exception& e) {
            Debug::LogException(std::string("service worker job threw: ") + e.what());
        } catch (...) {
            Debug::LogException("service worker job threw a non-standard exception");
        }
    }
    void Schedule(); // browser: one main-loop turn for the oldest job

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    [[maybe_unused]] bool _stop = false; // the browser's worker has no thread to stop
    int _holds = 0;
    [[maybe_unused]] int _heldRuns = 0; // browser: runs skipped while held, owed once released
    std::atomic<bool> _stopping{false};
    std::thread _thread;
};

} // namespace platform::sdk
