// Appends chosen console messages (by default errors and exceptions) to a daily text file in
// the data folder, "log_{yyyyMMdd}.txt", and in debug builds also shows them as toasts. Stays
// attached from Initialize to the app's quit; a later Initialize keeps one writer of each kind.
// Writers run on the logging thread under the console's lock; a toast asked for from another
// thread is built on the main thread.
//
// Each entry: "{yyyy-MM-dd HH:mm:ss}Z: {message}\nLog type: {kind}.\nStack trace:\n{trace}\n\n"
// (local clock, then "Z"), followed by the ordinary log line "Message logged to " + path; the
// ordinary Log kind must therefore never be among the kinds written. The message is outside text
// (remote keys, file names, other code's words): its control characters are written as escapes
// ("\n" as the two characters) and it is cut at MAX_MESSAGE_BYTES, so one error is one entry of
// bounded size. Day files older than LOG_KEEP_DAYS days are removed when the file writer attaches.
#pragma once

#include "Tessarine/Utils/DebugModeFlag.h"

#include "platform/core/Debug.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tessarine::Utils {

class ErrorLogger {
public:
    class LogSetting {
    public:
        LogSetting() = default;
        LogSetting(std::vector<platform::LogType> types, DebugModeFlag logFlag_, DebugModeFlag showToastFlag_)
            : logTypesIncluded(std::move(types)), logFlag(logFlag_), showToastFlag(showToastFlag_) {}

        std::vector<platform::LogType> logTypesIncluded{platform::LogType::Error,
                                                        platform::LogType::Exception};
        DebugModeFlag logFlag = DebugModeFlag::Always;         // when the file writer attaches
        DebugModeFlag showToastFlag = DebugModeFlag::DevBuild; // when the toast writer attaches
    };

    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Bytes of an entry's message after escaping; the rest is left out, its length said.
    static constexpr std::size_t MAX_MESSAGE_BYTES = 2048;
    // A day file dated more than this many days before today is removed.
    static constexpr int LOG_KEEP_DAYS = 7;

    static LogSetting logSetting;
    static const std::vector<platform::LogType>& LogTypesIncluded() { return logSetting.logTypesIncluded; }
    // The ordinary Log kind is left out (with a warning): each entry written logs a line of
    // that kind, which would be written again, without end.
    static void SetLogTypesIncluded(std::vector<platform::LogType> types);

    // Null: the default setting. Every call shares one registration: the writers the setting
    // asks for are attached once (those it no longer asks for go), so a message is written once.
    static void Initialize(const LogSetting* p_LogSetting = nullptr);

    // Today's file (by the logger's clock) in the data folder.
    static std::filesystem::path LogFilePath();
    // The entry text for a message at `when` (local time).
    static std::string FormatEntry(std::chrono::system_clock::time_point when,
                                   const platform::LogMessage& message);

    // Writers attached now (file and toast writers together).
    static int AttachedWriters();
    // Tests: the clock entries are dated by (the system clock when empty).
    static void SetClock(Clock clock);

private:
    static void WriteToFile(const platform::LogMessage& message);
    static void ShowToast(const platform::LogMessage& message);
    static bool Included(platform::LogType type);
    static void RemoveOldDayFiles();
};

} // namespace Tessarine::Utils
