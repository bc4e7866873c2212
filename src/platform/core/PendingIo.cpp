/*
 * Keeps a table of running tasks, each with a deadline on the steady clock, and blocks WaitAll
 * while any task is still before its deadline. Begin adds a task and hands its id to a Token;
 * ending that Token removes the task and wakes the waiter. One mutex guards the table for all
 * threads.
 */
#include "platform/core/PendingIo.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Debug.h"

namespace platform {

namespace {
using Clock = std::chrono::steady_clock;

struct Task {
    std::string what;
    double timeoutSeconds = 0;
    Clock::time_point deadline;
    bool warned = false; // the time-out is reported once, not every frame
};

struct State {
    std::mutex mutex;
    std::condition_variable ended;
    std::map<std::uint64_t, Task> tasks;
    // Starts at 1 because 0 in a Token means it holds nothing.
    std::uint64_t nextId = 1;
};
// Never destroyed: service threads may still end their tokens while the program's statics go.
State& TheState() {
    static State* s = new State;
    return *s;
}

// Time-outs beyond a day are treated as none, which also keeps the deadline from overflowing.
constexpr double NO_TIMEOUT_SECONDS = 86400.0;

std::optional<Clock::time_point> DeadlineAfter(Clock::time_point start, double seconds) {
    if (seconds >= NO_TIMEOUT_SECONDS) return std::nullopt;
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}
} // namespace

PendingIo::Token& PendingIo::Token::operator=(Token&& other) noexcept {
    if (this != &other) {
        // The task held so far must end first; its id would otherwise be overwritten and the task
        // would stay in the table.
        End();
        _id = other._id;
        other._id = 0;
    }
    return *this;
}

void PendingIo::Token::End() noexcept {
    if (_id == 0) return;
    auto& s = TheState();
    {
        std::lock_guard lock(s.mutex);
        s.tasks.erase(_id);
    }
    _id = 0;
    // Notified after the lock is released, so a woken WaitAll can take the mutex at once.
    s.ended.notify_all();
}

PendingIo::Token PendingIo::Begin(std::string what, double timeoutSeconds) {
    auto& s = TheState();
    const auto now = Clock::now();
    // NaN fails every comparison and would reach the duration cast. A time-out of 0 puts the
    // deadline at `now`, which no longer counts as ahead when WaitAll looks.
    if (std::isnan(timeoutSeconds) || timeoutSeconds < 0) timeoutSeconds = 0;
    const auto deadline = DeadlineAfter(now, timeoutSeconds).value_or(Clock::time_point::max());
    Task task{std::move(what), timeoutSeconds, deadline};
    std::lock_guard lock(s.mutex);
    const std::uint64_t id = s.nextId++;
    s.tasks.emplace(id, std::move(task));
    return Token(id);
}

void PendingIo::WaitAll() {
    auto& s = TheState();
    std::unique_lock lock(s.mutex);
    // Each pass reads the clock and the table anew, since tasks can begin, end or expire whenever
    // the lock is released for logging or waiting.
    for (;;) {
        const auto now = Clock::now();
        bool holding = false;
        // The earliest deadline among the holding tasks. It stays at max when none of them has a
        // time-out, and the wait then has no limit.
        auto wakeAt = Clock::time_point::max();
        std::vector<std::string> timedOut;
        for (auto& [id, task] : s.tasks) {
            if (task.deadline > now) {
                holding = true;
                wakeAt = std::min(wakeAt, task.deadline);
            } else if (!task.warned) {
                task.warned = true;
                char seconds[32];
                std::snprintf(seconds, sizeof seconds, "%g", task.timeoutSeconds);
                timedOut.push_back("'" + task.what + "' still running after its " + seconds +
                                   " s time-out; the clock moves on without it");
            }
        }
        if (!timedOut.empty()) {
            // Not under our lock: a log listener may end a token.
            lock.unlock();
            for (auto& line : timedOut)
                Debug::LogWarning(line);
            lock.lock();
            continue;
        }
        // Expired tasks may still be in the table here; they stay until their tokens end.
        if (!holding) return;
        // Woken by every End; the loop re-checks which tasks still hold.
        if (wakeAt == Clock::time_point::max())
            s.ended.wait(lock);
        else
            s.ended.wait_until(lock, wakeAt);
    }
}

int PendingIo::ActiveCount() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(s.tasks.size());
}

} // namespace platform
