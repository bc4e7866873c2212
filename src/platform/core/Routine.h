// Routines: C++20 coroutines run by the engine once per frame after Update.
//     Routine Blink() { co_await WaitForSeconds(0.5f); co_await NextFrame(); co_await Other(); }
// A routine runs synchronously up to its first wait when started; each wait counts game time
// (scaled) or real time. Owned by the scheduler entry that started it. Main thread only.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace platform {

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

// Shared by every frame of one started routine: what its innermost frame waits for.
struct RoutineState {
    WaitKind kind = WaitKind::None;
    double until = 0;                  // seconds on the game or real clock
    std::function<bool()> predicate;   // WaitUntil
    std::uint64_t yieldFrame = 0;      // frame in which the wait began
    std::uint64_t yieldSerial = 0;     // scheduler pass counter when the wait began
    std::coroutine_handle<> leaf;      // innermost suspended frame, resumed when the wait ends
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.state) p.state->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _handle(h) {}
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(_handle); }
    Handle GetHandle() const { return _handle; }

    // Awaiting another routine runs it at once and resumes here when it finishes.
    bool await_ready() const noexcept { return !_handle || _handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        auto& child = _handle.promise();
        child.state = parent.promise().state;
        child.continuation = parent;
        return _handle;
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// What a suspended routine waits for; filled in by the awaitables below.
namespace detail {
void BeginWait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> predicate,
               std::coroutine_handle<> leaf);
}

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::BeginWait(*h.promise().state, kind, seconds, std::move(predicate), h);
    }
    void await_resume() const noexcept {}
};

// Game time: stretched by slow motion, frozen while the time scale is 0.
inline WaitAwaiter WaitForSeconds(double seconds) { return {WaitKind::GameTime, seconds, {}}; }
inline WaitAwaiter WaitForSecondsRealtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
// After the frame is rendered, before destroyed objects are removed.
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
// Checked once per frame from the next frame on.
inline WaitAwaiter WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }
inline WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace platform
