/*
 * Sends each log message to stderr and to the registered listeners, and offers a capture object
 * that is itself such a listener. The logging calls all end in Write, which holds the registry's
 * lock while it prints and calls the listeners, so messages from several threads arrive one at a
 * time. A capture keeps its messages under a second lock, taken after the registry's when a
 * message comes in and alone when it is queried.
 */
#include "platform/core/Debug.h"

#include "platform/core/Backtrace.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {

namespace {
struct Registry {
    // Recursive because listeners run with it held: one that logs or changes the listeners
    // re-enters on the same thread, where a plain mutex would deadlock.
    std::recursive_mutex mutex;
    std::vector<std::pair<int, Debug::Listener>> listeners;
    int nextId = 1;
    bool console = true;
};
Registry& Reg() {
    static Registry r;
    return r;
}
} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    // Reached only by a value outside the enumerators.
    return "Log";
}

void Debug::Log(std::string_view m) { Write(LogType::Log, m); }
void Debug::LogWarning(std::string_view m) { Write(LogType::Warning, m); }
// Errors carry the stack of the place that logged them, as exceptions do: the error log is read
// after the fact, far from the code.
void Debug::LogError(std::string_view m) {
    // The 1 leaves this function's own frame out, so the trace begins at its caller. It is taken
    // before Write locks the registry.
    Write(LogType::Error, m, CurrentBacktrace(1));
}
void Debug::LogException(std::string_view m) {
    Write(LogType::Exception, m, CurrentBacktrace(1));
}
void Debug::LogAssertion(std::string_view m) {
    Write(LogType::Assert, m, CurrentBacktrace(1));
}

void Debug::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    // Owns copies of both texts, since the views may not outlive the call and listeners may keep
    // the message.
    LogMessage msg{std::string(message), std::string(stackTrace), type};
    if (r.console) {
        // Plain messages print bare, others with their type, as in "[Warning] low memory". The
        // stack goes to listeners only.
        if (type == LogType::Log)
            std::fprintf(stderr, "%s\n", msg.message.c_str());
        else
            std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.message.c_str());
    }
    // A copy, so a listener may add or remove listeners.
    auto listeners = r.listeners;
    // Listeners run in the order they were added, even with the console off. One removed during
    // this loop still gets the current message, and one added waits for the next.
    for (auto& [id, fn] : listeners) fn(msg);
}

int Debug::AddListener(Listener listener) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    // Ids count up from 1 and are not reused, so removing an old id cannot hit a newer listener.
    int id = r.nextId++;
    r.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Debug::RemoveListener(int id) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.listeners, [id](auto& p) { return p.first == id; });
}

void Debug::SetConsoleEnabled(bool enabled) {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    r.console = enabled;
}

bool Debug::ConsoleEnabled() {
    auto& r = Reg();
    std::lock_guard lock(r.mutex);
    return r.console;
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<LogMessage> messages;
};

LogCapture::LogCapture() : _state(new State) {
    // The listener holds the state's pointer, not `this`, and so depends on the state outliving
    // its registration.
    _id = Debug::AddListener([s = _state](const LogMessage& m) {
        std::lock_guard lock(s->mutex);
        s->messages.push_back(m);
    });
}

LogCapture::~LogCapture() {
    // Must come before the delete: it waits for a Write running on another thread, and later ones
    // no longer find the listener.
    Debug::RemoveListener(_id);
    delete _state;
}

std::vector<LogMessage> LogCapture::Messages() const {
    std::lock_guard lock(_state->mutex);
    return _state->messages;
}

// Matches the whole message and the type; ContainsSubstring accepts a part of the text and ignores
// the type.
bool LogCapture::Contains(std::string_view text, LogType type) const {
    std::lock_guard lock(_state->mutex);
    return std::any_of(_state->messages.begin(), _state->messages.end(),
                       [&](const LogMessage& m) { return m.type == type && m.message == text; });
}

bool LogCapture::ContainsSubstring(std::string_view text) const {
    std::lock_guard lock(_state->mutex);
    return std::any_of(_state->messages.begin(), _state->messages.end(),
                       [&](const LogMessage& m) { return m.message.find(text) != std::string::npos; });
}

int LogCapture::Count(LogType type) const {
    std::lock_guard lock(_state->mutex);
    return static_cast<int>(std::count_if(_state->messages.begin(), _state->messages.end(),
                                          [&](const LogMessage& m) { return m.type == type; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(_state->mutex);
    _state->messages.clear();
}

} // namespace platform
