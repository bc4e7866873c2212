#include "Tessarine/Utils/ErrorLogger.h"

#include "Tessarine/Utils/DebugManager.h"
#include "Tessarine/Utils/ToastMessage.h"

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/TextEscape.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

namespace Tessarine::Utils {

using platform::Debug;
using platform::LogMessage;

ErrorLogger::LogSetting ErrorLogger::logSetting;

namespace {

struct LoggerState {
    std::vector<int> writers; // console listener ids
    int fileWriter = 0;       // its listener id; 0: not attached
    int toastWriter = 0;
    int quitHandler = 0;
    ErrorLogger::Clock clock;
    // Atomic because ShowToast reads it on whichever thread is logging.
    std::atomic<std::thread::id> mainThread{};
};

// Set while a toast writer builds a toast: what that logs (a missing template) must not raise
// another toast.
thread_local bool t_toasting = false;

LoggerState& L() {
    static LoggerState s;
    return s;
}

std::tm LocalTime(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

std::string Format(const std::tm& tm, const char* pattern) {
    char buffer[64];
    // strftime returns 0 when the text does not fit, which gives an empty string. The longest
    // pattern used here needs 20 characters for a four-digit year, well within the buffer.
    const size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
    return std::string(buffer, n);
}

std::chrono::system_clock::time_point Now() {
    return L().clock ? L().clock() : std::chrono::system_clock::now();
}

} // namespace

bool ErrorLogger::Included(platform::LogType type) {
    const auto& kinds = logSetting.logTypesIncluded;
    return std::find(kinds.begin(), kinds.end(), type) != kinds.end();
}

void ErrorLogger::SetClock(Clock clock) {
    L().clock = std::move(clock);
}

void ErrorLogger::SetLogTypesIncluded(std::vector<platform::LogType> types) {
    // Log is erased before the list is stored, so {Error, Log} is kept as {Error}. The warning
    // waits until after the store, so that attached writers judge it by the new list.
    const bool hadLog = std::erase(types, platform::LogType::Log) > 0;
    logSetting.logTypesIncluded = std::move(types);
    if (hadLog)
        Debug::LogWarning(
            "ErrorLogger: the Log kind cannot be written (each entry logs a line of that kind); left out");
}

int ErrorLogger::AttachedWriters() {
    return static_cast<int>(L().writers.size());
}

std::filesystem::path ErrorLogger::LogFilePath() {
    return platform::Application::PersistentDataPath() /
           ("log_" + Format(LocalTime(Now()), "%Y%m%d") + ".txt");
}

std::string ErrorLogger::FormatEntry(std::chrono::system_clock::time_point when, const LogMessage& message) {
    // The sortable universal pattern over the local clock, letter Z included.
    const std::string text = platform::TextEscape::Cut(
        platform::TextEscape::ControlCharacters(message.message), MAX_MESSAGE_BYTES);
    return Format(LocalTime(when), "%Y-%m-%d %H:%M:%SZ") + ": " + text +
           "\nLog type: " + platform::LogTypeName(message.type) + ".\nStack trace:\n" + message.stackTrace +
           "\n";
}

void ErrorLogger::WriteToFile(const LogMessage& message) {
    if (!Included(message.type)) return;
    const auto when = Now();
    const std::filesystem::path file =
        platform::Application::PersistentDataPath() / ("log_" + Format(LocalTime(when), "%Y%m%d") + ".txt");
    // Appending to a FIFO put in its place would block the logging thread.
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) return;
    {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (!out) return; // a full or read-only disk must not take the game down with it
        out << FormatEntry(when, message) << "\n";
    }
    Debug::Log("Message logged to " + file.string());
}

void ErrorLogger::RemoveOldDayFiles() {
    using namespace std::chrono;
    const std::tm today = LocalTime(Now());
    const sys_days cutoff =
        sys_days(year_month_day(year(today.tm_year + 1900), month(today.tm_mon + 1), day(today.tm_mday))) -
        days(LOG_KEEP_DAYS);
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::Application::PersistentDataPath(), ec), end;
         !ec && it != end; it.increment(ec)) {
        // "log_yyyyMMdd.txt" and nothing else.
        const std::string name = it->path().filename().string();
        if (name.size() != 16 || !name.starts_with("log_") || !name.ends_with(".txt")) continue;
        const std::string digits = name.substr(4, 8);
        if (digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const int y = std::stoi(digits.substr(0, 4));
        const unsigned m = static_cast<unsigned>(std::stoi(digits.substr(4, 2)));
        const unsigned d = static_cast<unsigned>(std::stoi(digits.substr(6, 2)));
        const year_month_day date{year(y), month(m), day(d)};
        if (!date.ok() || sys_days(date) >= cutoff) continue;
        std::error_code removed;
        std::filesystem::remove(it->path(), removed);
    }
}

void ErrorLogger::ShowToast(const LogMessage& message) {
    if (t_toasting || !Included(message.type)) return;
    auto show = [text = message.message] {
        t_toasting = true;
        ToastMessage::ShowMessage(text, 5);
        t_toasting = false;
    };
    // Widgets are built on the main thread only, once the engine runs (the writers attach before it).
    if (std::this_thread::get_id() == L().mainThread.load() && platform::Engine::Current())
        show();
    else
        platform::MainThreadQueue::Post(show);
}

namespace {

// Attaches or detaches one writer so that it is attached exactly when `wanted`.
void Attach(int& id, bool wanted, Debug::Listener writer) {
    LoggerState& s = L();
    if (wanted && id == 0) {
        id = Debug::AddListener(std::move(writer));
        s.writers.push_back(id);
    } else if (!wanted && id != 0) {
        Debug::RemoveListener(id);
        std::erase(s.writers, id);
        id = 0;
    }
}

} // namespace

void ErrorLogger::Initialize(const LogSetting* p_LogSetting) {
    LogSetting setting = p_LogSetting ? *p_LogSetting : LogSetting();
    SetLogTypesIncluded(setting.logTypesIncluded);
    setting.logTypesIncluded = logSetting.logTypesIncluded;
    logSetting = std::move(setting);
    LoggerState& s = L();
    s.mainThread = std::this_thread::get_id();
    // One registration for the whole run: the start-up's logger and a screen's own call share it,
    // so each message is written once; the latest setting decides which writers it has.
    if (DebugManager::CheckDebugFlag(logSetting.logFlag)) RemoveOldDayFiles();
    Attach(s.fileWriter, DebugManager::CheckDebugFlag(logSetting.logFlag),
           [](const LogMessage& m) { WriteToFile(m); });
    Attach(s.toastWriter, DebugManager::CheckDebugFlag(logSetting.showToastFlag),
           [](const LogMessage& m) { ShowToast(m); });
    if (s.quitHandler != 0) return;
    // At quit the writers go, and the quit handler with them.
    s.quitHandler = platform::Application::quitting().Add([] {
        LoggerState& q = L();
        Attach(q.fileWriter, false, {});
        Attach(q.toastWriter, false, {});
        platform::Application::quitting().Remove(q.quitHandler);
        q.quitHandler = 0;
    });
}

} // namespace Tessarine::Utils
