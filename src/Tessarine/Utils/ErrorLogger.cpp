#include "Tessarine/Utils/ErrorLogger.h"

#include "Tessarine/Utils/DebugManager.h"
#include "Tessarine/Utils/ToastMessage.h"

#include "platform/core/Application.h"
#include "platform/core/MainThreadQueue.h"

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
    return Format(LocalTime(when), "%Y-%m-%d %H:%M:%SZ") + ": " + message.message +
           "\nLog type: " + platform::LogTypeName(message.type) + ".\nStack trace:\n" + message.stackTrace +
           "\n";
}

void ErrorLogger::WriteToFile(const LogMessage& message) {
    if (!Included(message.type)) return;
    const auto when = Now();
    const std::filesystem::path file =
        platform::Application::PersistentDataPath() / ("log_" + Format(LocalTime(when), "%Y%m%d") + ".txt");
    {
        std::ofstream out(file, std::ios::app | std::ios::binary);
        if (!out) return; // a full or read-only disk must not take the game down with it
        out << FormatEntry(when, message) << "\n";
    }
    Debug::Log("Message logged to " + file.string());
}

void ErrorLogger::ShowToast(const LogMessage& message) {
    if (t_toasting || !Included(message.type)) return;
    auto show = [text = message.message] {
        t_toasting = true;
        ToastMessage::ShowMessage(text, 5);
        t_toasting = false;
    };
    // Widgets are built on the main thread only.
    if (std::this_thread::get_id() == L().mainThread.load())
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
