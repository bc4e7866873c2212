// Local stand-in of crash reporting: log lines, custom keys and non-fatal errors appended to the
// crash log of the data folder, one entry per line:
//     2024-05-01T12:00:00.125Z log Fetching failed
//     2024-05-01T12:00:00.125Z key level=3
//     2024-05-01T12:00:00.125Z non_fatal std::invalid_argument: Event 'a' ...
// Line breaks inside an entry are written as "\n". A log past 1 MiB at start is moved to
// "<file>.1". Any thread; each entry is written through before the call returns.
#pragma once

#include "platform/sdk/CrashReporting.h"

#include <cstdio>
#include <filesystem>
#include <mutex>

namespace platform::sdk {

class LocalCrashReporting final : public CrashReporting {
public:
    explicit LocalCrashReporting(std::filesystem::path file) : _file(std::move(file)) {}
    ~LocalCrashReporting() override;

    void Log(const std::string& message) override;
    void SetCustomKey(const std::string& key, const std::string& value) override;
    void LogException(const std::exception& exception) override;

    // Makes what was written durable (the orderly quit).
    bool Flush();
    const std::filesystem::path& File() const { return _file; }

private:
    void Write(const std::string& kind, const std::string& text);

    std::filesystem::path _file;
    std::mutex _mutex;
    std::FILE* _out = nullptr;
    bool _failed = false; // reported once
};

} // namespace platform::sdk
