/*
 * Turns each log line, custom key and non-fatal exception into one timestamped line appended to a
 * file. The public calls only format, escaping line breaks so an entry stays on one line; the
 * private writer opens the file on first use and flushes after each entry. One mutex guards the
 * stream and the failure flag.
 */
#include "platform/sdk/local/LocalCrashReporting.h"

#include "platform/core/Debug.h"
#include "platform/core/Os.h"
#include "platform/sdk/local/EventText.h"
#include "platform/sdk/local/LocalFiles.h"

#include <typeinfo>

namespace platform::sdk {

namespace {

constexpr std::uintmax_t ROTATE_BYTES = 1024 * 1024;

std::string OneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out.push_back(c);
    }
    return out;
}

} // namespace

LocalCrashReporting::~LocalCrashReporting() {
    if (_out) std::fclose(_out);
}

void LocalCrashReporting::Log(const std::string& message) {
    Write("log", OneLine(message));
}

void LocalCrashReporting::SetCustomKey(const std::string& key, const std::string& value) {
    Write("key", OneLine(key) + "=" + OneLine(value));
}

void LocalCrashReporting::LogException(const std::exception& exception) {
    Write("non_fatal", os::TypeName(typeid(exception)) + ": " + OneLine(exception.what()));
}

// With no stream open, true means that nothing was written yet and false that opening the file
// failed.
bool LocalCrashReporting::Flush() {
    std::lock_guard lock(_mutex);
    if (!_out) return !_failed;
    return std::fflush(_out) == 0 && os::SyncStream(_out);
}

void LocalCrashReporting::Write(const std::string& kind, const std::string& text) {
    const std::string line = EventText::Time(LocalFiles::WallTime()) + " " + kind + " " + text + "\n";
    std::string problem;
    {
        std::lock_guard lock(_mutex);
        if (!_out && !_failed) {
            std::error_code ec;
            std::filesystem::create_directories(_file.parent_path(), ec);
            // On an error file_size returns the largest value, which passes the size test, so the
            // check of ec is what keeps a missing file from the rename.
            if (std::filesystem::file_size(_file, ec) > ROTATE_BYTES && !ec)
                std::filesystem::rename(_file, _file.string() + ".1", ec);
            _out = std::fopen(_file.c_str(), "a");
            if (!_out) {
                _failed = true;
                problem = "Crash log: cannot open " + _file.string() + "; crash-report lines are not kept";
            }
        }
        if (_out && (std::fputs(line.c_str(), _out) < 0 || std::fflush(_out) != 0) && !_failed) {
            _failed = true;
            problem = "Crash log: cannot write " + _file.string();
        }
    }
    // Reported after the lock is released, so a log handler that writes back into this object does
    // not deadlock.
    if (!problem.empty()) Debug::LogError(problem);
}

} // namespace platform::sdk
