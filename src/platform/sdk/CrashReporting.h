// Crash reporting: log lines and custom keys that go with the next report, and non-fatal
// errors reported at once. Any thread may call.
#pragma once

#include <exception>
#include <string>

namespace platform::sdk {

class CrashReporting {
public:
    virtual ~CrashReporting() = default;
    virtual void Log(const std::string& message) = 0;
    virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
    virtual void LogException(const std::exception& exception) = 0;
};

} // namespace platform::sdk
