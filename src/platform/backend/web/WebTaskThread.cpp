// The browser build has no threads: a service's worker jobs run on the main loop instead, one
// per frame drain, in posting order, with the same callbacks. A job holding the worker (its
// request is out with the browser) keeps the ones behind it waiting, as a busy thread would.
// A job still queued when its owner goes away runs in the destructor, as the desktop's worker
// runs what is queued before joining.
#include "platform/sdk/local/TaskThread.h"

#include "platform/core/Debug.h"
#include "platform/core/MainThreadQueue.h"

#include <exception>
#include <map>
#include <memory>
#include <string>

namespace platform::sdk {

namespace {
// Live workers by address, with a generation so a new worker at a freed address is not taken
// for the old one.
std::map<const TaskThread*, std::uint64_t>& Live() {
    static std::map<const TaskThread*, std::uint64_t> live;
    return live;
}
std::uint64_t g_generation = 0;
} // namespace

TaskThread::~TaskThread() {
    _stopping.store(true, std::memory_order_relaxed);
    Live().erase(this);
    while (!_jobs.empty()) {
        auto job = std::move(_jobs.front());
        _jobs.pop_front();
        RunGuarded(job);
    }
}

void TaskThread::Post(std::function<void()> job) {
    _jobs.push_back(std::move(job));
    Schedule();
}

// One main-loop turn that runs the oldest job, unless the worker went away meanwhile.
void TaskThread::Schedule() {
    auto& live = Live();
    auto it = live.find(this);
    if (it == live.end()) it = live.emplace(this, ++g_generation).first;
    const std::uint64_t generation = it->second;
    MainThreadQueue::Post([this, generation] {
        auto found = Live().find(this);
        if (found == Live().end() || found->second != generation) return;
        Run();
    });
}

std::function<void()> TaskThread::Hold() {
    ++_holds;
    auto found = Live().find(this);
    const std::uint64_t generation = found == Live().end() ? 0 : found->second;
    auto released = std::make_shared<bool>(false);
    return [this, generation, released] {
        if (*released) return;
        *released = true;
        auto live = Live().find(this);
        if (live == Live().end() || live->second != generation) return;
        if (--_holds > 0) return;
        for (; _heldRuns > 0; --_heldRuns)
            Schedule();
    };
}

// One job: the oldest. While a job's work is out, its turn passes and is owed.
void TaskThread::Run() {
    if (_jobs.empty()) return;
    if (_holds > 0) {
        ++_heldRuns;
        return;
    }
    auto job = std::move(_jobs.front());
    _jobs.pop_front();
    RunGuarded(job);
}

} // namespace platform::sdk
