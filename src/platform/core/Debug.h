// The console log: five kinds of message, a notification per message, capture for tests.
// Any thread may log; listeners and the console run on the logging thread, under one lock.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Values as stored and compared by the service layer's log filters.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogMessage {
    std::string message;
    std::string stackTrace;
    LogType type = LogType::Log;
};

class Debug {
public:
    // LogError, LogException and LogAssertion take the caller's stack as the message's trace.
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(std::string_view message);
    static void LogAssertion(std::string_view message);
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Message-received notification (message, stack trace, kind). Returns an id for removal.
    using Listener = std::function<void(const LogMessage&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Console output on stderr; off in tests that capture, on in the program.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

// Records every message logged while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogMessage> Messages() const;
    bool Contains(std::string_view text, LogType type) const;    // exact message of that kind
    bool ContainsSubstring(std::string_view text) const;         // any kind
    int Count(LogType type) const;
    void Clear();

private:
    int _id = 0;
    struct State;
    State* _state;
};

} // namespace platform
