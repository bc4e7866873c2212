// Outcome of an outside service's asynchronous operation, and the way it comes back to the
// main thread. Services call completion callbacks on their own worker threads; MainThreadTask
// posts the outcome through the main-thread queue so routines can wait on it.
#pragma once

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Routine.h"

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <variant>

namespace platform::sdk {

enum class TaskStatus { RanToCompletion = 0, Faulted = 1, Canceled = 2 };

// What a canceled task throws when its result is asked for.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("A task was canceled.") {}
};

// The result type of operations that only succeed or fail.
using Done = std::monostate;

template <class T> struct TaskResult {
    TaskStatus Status = TaskStatus::RanToCompletion;
    T Value{};
    std::exception_ptr Error; // Faulted: what the operation failed with

    static TaskResult Completed(T value) { return {TaskStatus::RanToCompletion, std::move(value), nullptr}; }
    static TaskResult Failed(std::exception_ptr error) {
        return {TaskStatus::Faulted, T{}, std::move(error)};
    }
    static TaskResult Cancelled() { return {TaskStatus::Canceled, T{}, nullptr}; }

    bool IsCompletedSuccessfully() const { return Status == TaskStatus::RanToCompletion; }
    // Rethrows the failure (or TaskCanceledError) as awaiting the task would.
    void ThrowIfFailed() const {
        if (Status == TaskStatus::Faulted && Error) std::rethrow_exception(Error);
        if (Status != TaskStatus::RanToCompletion) throw TaskCanceledError();
    }
};

// One pending outcome, completed from any thread and read on the main thread:
//     MainThreadTask<std::string> id;
//     installations->GetIdAsync(id.Completer());
//     co_await id.Wait();
template <class T> class MainThreadTask {
public:
    MainThreadTask() : _state(std::make_shared<State>()) {}

    // The callback to hand to the service. The outcome lands at the next drain of the queue.
    std::function<void(TaskResult<T>)> Completer() const {
        return [state = _state](TaskResult<T> result) {
            MainThreadQueue::Post([state, result = std::move(result)]() {
                state->result = result;
                state->done = true;
            });
        };
    }
    bool IsDone() const { return _state->done; }
    const TaskResult<T>& Result() const { return _state->result; }
    WaitAwaiter Wait() const {
        return WaitUntil([state = _state] { return state->done; });
    }

private:
    struct State {
        bool done = false;
        TaskResult<T> result;
    };
    std::shared_ptr<State> _state;
};

} // namespace platform::sdk
