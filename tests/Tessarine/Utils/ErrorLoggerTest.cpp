/*
 * Covers the error logger: which messages it writes to the day's file, how it formats, escapes and
 * cuts them, when it deletes old files, and how it raises toasts. A message goes in through Debug,
 * passes the kinds chosen at Initialize, and reaches the attached writers; the tests then read the
 * file or look for the toast. The fixture replaces the logger's clock, so dates and file names are
 * fixed. Most tests switch the debug build off before Initialize, since the build kind decides
 * which writers attach.
 */
#include "Tessarine/Utils/ErrorLogger.h"
#include "Tessarine/Utils/ToastMessage.h"

#include "platform/core/Application.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/Resources.h"
#include "platform/core/World.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

using namespace platform;
using namespace Tessarine::Utils;

namespace {

std::string ReadLogText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A local noon, so the day is the same in every time zone's reading of it.
std::chrono::system_clock::time_point LocalNoon(int year, int month, int day) {
    // std::tm counts years from 1900 and months from 0, so 24 December 2026 is stored as 126, 11
    // and 24.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    tm.tm_min = 34;
    tm.tm_sec = 56;
    // A negative value makes mktime work out itself whether daylight saving time applies on that
    // date.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class ErrorLog : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the member on each call, so a test moves the clock just by assigning to
        // now.
        ErrorLogger::SetClock([this] { return now; });
    }
    void TearDown() override {
        // The clock holds a pointer to this fixture and must be taken out before the fixture is
        // destroyed.
        ErrorLogger::SetClock({});
        Application::SetDebugBuild(wasDebug);
    }
    std::filesystem::path Day(const char* yyyymmdd) const {
        return h.DataDir() / (std::string("log_") + yyyymmdd + ".txt");
    }

    Harness h;
    std::chrono::system_clock::time_point now = LocalNoon(2026, 12, 24);
    // Taken when the fixture is built, before a test body can change the flag.
    bool wasDebug = Application::IsDebugBuild();
};

TEST_F(ErrorLog, EachDayHasItsFileAndOnlyErrorsAndExceptionsAreWritten) {
    Application::SetDebugBuild(false); // no toasts: the file alone
    ErrorLogger::Initialize();
    Debug::LogWarning("a warning");
    Debug::Log("a line");
    Debug::Write(LogType::Exception, "it broke");
    // Moves the running logger past midnight; it must pick the new file without being initialized
    // again.
    now = LocalNoon(2026, 12, 25);
    Debug::Write(LogType::Error, "next day", "at somewhere");

    const std::string first = ReadLogText(Day("20261224"));
    // No stack was passed, so the line after "Stack trace:" is empty and a blank line ends the
    // entry.
    EXPECT_EQ(first, "2026-12-24 12:34:56Z: it broke\nLog type: Exception.\nStack trace:\n\n\n");
    EXPECT_EQ(ReadLogText(Day("20261225")),
              "2026-12-25 12:34:56Z: next day\nLog type: Error.\nStack trace:\nat somewhere\n\n");
    EXPECT_TRUE(h.Log().Contains("Message logged to " + Day("20261225").string(), LogType::Log));
    EXPECT_EQ(h.Log().Count(LogType::Log), 3) << "one line of its own, plus each confirmation";
}

TEST_F(ErrorLog, OutsideTextCannotForgeAnEntryAndIsCutAtItsLimit) {
    Application::SetDebugBuild(false);
    ErrorLogger::Initialize();
    // A remote key with line breaks that would read as an entry of its own (written without a stack,
    // so the entry is all outside text).
    Debug::Write(LogType::Error,
                 "Cant Get Remote Config Value For Key: k\n\n2026-12-24 00:00:00Z: forged\r\x01\tend");
    // Control characters come out as visible escapes: a line break as a backslash and n, the byte
    // 1 as \x01. The forged header therefore stays inside the first line.
    const std::string text = ReadLogText(Day("20261224"));
    EXPECT_EQ(text,
              "2026-12-24 12:34:56Z: Cant Get Remote Config Value For Key: k\\n\\n2026-12-24 00:00:00Z: "
              "forged\\r\\x01\\tend\nLog type: Error.\nStack trace:\n\n\n");

    // Starts the day's file afresh, so the comparison below can begin at its first byte.
    std::filesystem::remove(Day("20261224"));
    // 900 KB of key, with a two-byte character across the cut.
    std::string huge(ErrorLogger::MAX_MESSAGE_BYTES - 1, 'k');
    // The limit falls between the two bytes of this character. The cut must drop the character
    // whole, so one byte less than the limit is kept, while the notice still counts the full size.
    huge += "\xC3\xA9";
    huge += std::string(900000, 'k');
    Debug::Write(LogType::Error, huge);
    const std::string cut = ReadLogText(Day("20261224"));
    const std::string kept = "2026-12-24 12:34:56Z: " + std::string(ErrorLogger::MAX_MESSAGE_BYTES - 1, 'k') +
                             " [cut: " + std::to_string(huge.size()) + " bytes in all]\nLog type: Error.";
    EXPECT_EQ(cut.rfind(kept, 0), 0u) << cut.substr(0, 80);
    // The 200 bytes leave room for the timestamp, the cut notice and the closing lines.
    EXPECT_LT(cut.size(), ErrorLogger::MAX_MESSAGE_BYTES + 200);
}

TEST_F(ErrorLog, DayFilesOlderThanTheKeptDaysGoWhenTheWriterAttaches) {
    Application::SetDebugBuild(false);
    now = LocalNoon(2027, 1, 4);
    // Besides days on both sides of the border, this has names that only resemble day files: one
    // with seven digits, one without a date, and an unrelated file. Those must survive, whatever
    // their age.
    for (const char* name : {"log_20261227.txt", "log_20261228.txt", "log_20270103.txt", "log_20270104.txt",
                             "log_2026122.txt", "log_notadate.txt", "prefs.db"})
        std::ofstream(h.DataDir() / name) << "x";
    ErrorLogger::Initialize();
    // Seven days are kept before today: 28 December stays, 27 December goes.
    EXPECT_FALSE(std::filesystem::exists(h.DataDir() / "log_20261227.txt"));
    for (const char* name : {"log_20261228.txt", "log_20270103.txt", "log_20270104.txt", "log_2026122.txt",
                             "log_notadate.txt", "prefs.db"})
        EXPECT_TRUE(std::filesystem::exists(h.DataDir() / name)) << name;
}

// An error logged in code, not only an exception, shows where it was logged from: two places
// give two stacks (this test binary has no symbol names; the game's has).
[[gnu::noinline]] void LogAFaultHere() {
    Debug::LogError("a fault");
}
// Kept out of line like its twin, so that each has a call site of its own to appear in the stack.
[[gnu::noinline]] void LogAFaultThere() {
    Debug::LogError("a fault");
}

TEST_F(ErrorLog, AnErrorLoggedInCodeCarriesTheStackOfItsCaller) {
    Application::SetDebugBuild(false);
    ErrorLogger::Initialize();
    LogAFaultHere();
    LogAFaultThere();
    const std::string text = ReadLogText(Day("20261224"));
    const std::string head = "2026-12-24 12:34:56Z: a fault\nLog type: Error.\nStack trace:\n  at ";
    ASSERT_EQ(text.rfind(head, 0), 0u) << text;
    // Searching from behind the first heading keeps it from being found again, so this is the
    // start of the second entry.
    const std::size_t second = text.find(head, head.size());
    ASSERT_NE(second, std::string::npos) << text;
    // How many of the logger's own frames open the stack depends on the compiler's inlining, so
    // the two stacks are compared whole: only the caller's frames can tell them apart.
    EXPECT_NE(text.substr(0, second), text.substr(second)) << text;
}

TEST_F(ErrorLog, InitializingTwiceWritesOnceAndQuitDetachesEverything) {
    Application::SetDebugBuild(false);
    // Other code may have quit handlers too, so the test compares against this count and not
    // against zero.
    const int quitHandlers = Application::quitting().Count();
    ErrorLogger::Initialize();
    ErrorLogger::Initialize();
    EXPECT_EQ(ErrorLogger::AttachedWriters(), 1) << "one registration: the file writer once";
    Debug::Write(LogType::Error, "once");
    const std::string text = ReadLogText(Day("20261224"));
    EXPECT_EQ(text, "2026-12-24 12:34:56Z: once\nLog type: Error.\nStack trace:\n\n\n");
    EXPECT_EQ(Application::quitting().Count(), quitHandlers + 1);
    // Raises the quit event, on which the logger takes off its writer and its own handler. The
    // error logged afterwards must leave the file as it was.
    h.GetEngine().Shutdown();
    EXPECT_EQ(ErrorLogger::AttachedWriters(), 0);
    EXPECT_EQ(Application::quitting().Count(), quitHandlers) << "the quit handler went too";
    Debug::LogError("after quit");
    EXPECT_EQ(ReadLogText(Day("20261224")), text);
}

TEST_F(ErrorLog, ASettingChoosesKindsAndWriters) {
    Application::SetDebugBuild(false);
    // The first flag matches this release build and attaches the file writer; the second, NotSet,
    // leaves the other writer out.
    ErrorLogger::LogSetting warnings({LogType::Warning}, DebugModeFlag::Release, DebugModeFlag::NotSet);
    ErrorLogger::Initialize(&warnings);
    EXPECT_EQ(ErrorLogger::AttachedWriters(), 1);
    Debug::LogError("not this");
    Debug::Write(LogType::Warning, "this");
    EXPECT_EQ(ReadLogText(Day("20261224")),
              "2026-12-24 12:34:56Z: this\nLog type: Warning.\nStack trace:\n\n\n");
    // Each entry logs a line of the Log kind: asking for that kind would never end.
    ErrorLogger::LogSetting everything({LogType::Log, LogType::Error}, DebugModeFlag::Always,
                                       DebugModeFlag::NotSet);
    // A new setting replaces the earlier one: the count stays at 1 instead of growing to 2, and
    // Warning is no longer among the kinds.
    ErrorLogger::Initialize(&everything);
    EXPECT_EQ(ErrorLogger::LogTypesIncluded(), std::vector<LogType>{LogType::Error});
    EXPECT_TRUE(h.Log().ContainsSubstring("the Log kind cannot be written"));
    EXPECT_EQ(ErrorLogger::AttachedWriters(), 1);
    ErrorLogger::LogSetting none({LogType::Error}, DebugModeFlag::DevBuild, DebugModeFlag::DebugMode);
    ErrorLogger::Initialize(&none);
    EXPECT_EQ(ErrorLogger::AttachedWriters(), 0)
        << "a release build with the debug mode off attaches neither";
}

// Debug builds toast errors by default; with no template the error line it causes is toasted
// no further.
TEST_F(ErrorLog, AMissingToastTemplateIsLoggedOnceAndToastsNothing) {
    const auto root = Resources::AssetRoot();
    Resources::SetAssetRoot(h.DataDir()); // no ToastMessageCanvas here
    Application::SetDebugBuild(true);
    ErrorLogger::Initialize();
    Debug::LogError("boom");
    int missing = 0;
    // The complaint is itself an error, so toasting it would fail and complain again; counting
    // shows that the chain stops after one.
    for (auto& m : h.Log().Messages())
        if (m.message.rfind("[No message prefab found] ", 0) == 0) ++missing;
    EXPECT_EQ(missing, 1);
    EXPECT_TRUE(h.Log().Contains("[No message prefab found] boom", LogType::Error));
    EXPECT_EQ(FindObjectOfType<ToastMessage>(true), nullptr);
    Resources::SetAssetRoot(root);
}

TEST_F(ErrorLog, ToastsShowTheMessageAndErrorsFromOtherThreadsAreToastedOnTheMainThread) {
    Application::SetDebugBuild(true);
    ErrorLogger::Initialize();
    std::thread worker([] { Debug::LogError("from a worker"); });
    // Once joined, the error has certainly been logged, so the missing toast below means it is
    // waiting for the main thread.
    worker.join();
    EXPECT_EQ(FindObjectOfType<ToastMessage>(true), nullptr) << "not built on the worker";
    h.Frame();
    auto* toast = FindObjectOfType<ToastMessage>(true);
    ASSERT_NE(toast, nullptr);
    ASSERT_NE(toast->GetText(), nullptr);
    EXPECT_EQ(toast->GetText()->GetText(), "from a worker");
    EXPECT_EQ(toast->GetGameObject()->GetScene(), h.GetEngine().DontDestroyScene())
        << "survives screen loads";
    // Slightly more than the five seconds, so the toast's time has run out whatever the frame
    // steps.
    h.RunFor(5.1);
    EXPECT_EQ(FindObjectOfType<ToastMessage>(true), nullptr) << "gone after five seconds";

    ToastMessage::ShowMessage("closed by hand", 5);
    h.Frame();
    // Pressed long before the five seconds are over, so only the button can have closed this one.
    FindObjectOfType<Button>(true)->Press();
    h.Frame();
    EXPECT_EQ(FindObjectOfType<ToastMessage>(true), nullptr);
}

} // namespace
