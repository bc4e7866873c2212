// Calls from the engine into game code (component hooks, widget callbacks): an exception that
// escapes is logged as an Exception naming the component and the hook, with a backtrace of
// where it was caught, and the engine goes on with the next call. Main thread only.
#pragma once

#include <exception>
#include <utility>

namespace platform {

class Component;

// Logs the exception in flight as escaping `hook` of `component` (which may be null).
void ReportHookException(const Component* component, const char* hook, std::exception_ptr error) noexcept;

template <class Fn> void CallHook(const Component* component, const char* hook, Fn&& fn) noexcept {
    try {
        std::forward<Fn>(fn)();
    } catch (...) {
        ReportHookException(component, hook, std::current_exception());
    }
}

} // namespace platform
