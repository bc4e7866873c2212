/*
 * Checks the path of an event from Append through the log's queue into a store and back out by
 * reading the file. The fixture gives each test its own directory and captures the log messages.
 * Most of its tests use a real SQLite file; those on write failures put in a scripted store
 * through the same opener. Results are read after a Flush or after the log is closed, because
 * Append alone does not promise that an event is stored. The remaining checks cover how an event
 * is printed as one line of text.
 */
#include "platform/sdk/local/EventLog.h"

#include "platform/core/Debug.h"
#include "platform/core/PreferenceStore.h"
#include "platform/sdk/local/EventText.h"
#include "platform/sdk/local/LocalFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace platform;
using namespace platform::sdk;
namespace fs = std::filesystem;

namespace {

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetConsoleEnabled(false);
        // mkdtemp fills in the X characters in place, so each test gets a directory of its own and
        // cannot see another's events.
        std::string pattern = (fs::temp_directory_path() / "ragdoll-events-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "events.db";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The opener holds a copy of the path. The log calls it again with fresh set when the present
    // file turns out to be damaged and has to be replaced.
    EventLog::StoreOpener SqliteOpener() {
        return [f = file](bool fresh, std::string* error) { return OpenSqliteEventStore(f, fresh, error); };
    }
    // The time ends in .125, which a double holds exactly, so it can be compared after storing and
    // printed without rounding. Being static, this can be called from a thread's lambda that does
    // not capture the fixture.
    static void Add(EventLog& log, const std::string& name, const std::vector<Parameter>& parameters = {}) {
        log.Append(1714560000.125, EventSource::Analytics, name, parameters);
    }
    // Without a tail all events are returned; a tail of n gives the newest n. A tail of 0 is
    // therefore an empty result and not the same as leaving it out.
    std::vector<StoredEvent> Read(std::optional<long long> tail = std::nullopt) {
        std::vector<StoredEvent> out;
        std::string error;
        EXPECT_TRUE(ReadSqliteEvents(
            file, tail, [&](const StoredEvent& e) { out.push_back(e); }, &error))
            << error;
        return out;
    }

    fs::path dir, file;
    LogCapture log;
};

TEST_F(EventLogTest, KeepsEveryEventInOrderWithItsTypedParameters) {
    {
        EventLog events(SqliteOpener());
        for (int i = 0; i < 1000; ++i)
            Add(events, "e" + std::to_string(i), {Parameter("i", i)});
        // These values are easy to lose in storage: quotes and a line break, the smallest 64-bit
        // integer, a whole double that could return as an integer, NaN, and an empty name with an
        // empty text.
        Add(events, "typed",
            {Parameter("text", "a \"b\"\nc"), Parameter("min", INT64_MIN), Parameter("two", 2.0),
             Parameter("nan", std::nan("")), Parameter("", "")});
        events.SetUserProperty({"skin", "cat", 1});
        // Same name as the line before, so this must replace the value; one property with "dog" is
        // expected at the end.
        events.SetUserProperty({"skin", "dog", 2});
    } // an orderly close stores everything
    auto stored = Read();
    ASSERT_EQ(stored.size(), 1001u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(stored[i].Name, "e" + std::to_string(i));
    EXPECT_EQ(stored[999].Parameters, (std::vector<Parameter>{Parameter("i", 999)}));
    const auto& typed = stored[1000].Parameters;
    ASSERT_EQ(typed.size(), 5u);
    EXPECT_EQ(typed[0], Parameter("text", "a \"b\"\nc"));
    EXPECT_EQ(typed[1], Parameter("min", INT64_MIN));
    EXPECT_EQ(typed[2], Parameter("two", 2.0)) << "a whole double stays a double";
    // NaN never equals itself, so comparing whole parameters would fail here even when the value
    // came back intact.
    EXPECT_TRUE(std::isnan(std::get<double>(typed[3].Value)));
    EXPECT_EQ(typed[4], Parameter("", ""));
    EXPECT_EQ(stored[0].Session, 1);
    EXPECT_DOUBLE_EQ(stored[0].Time, 1714560000.125);

    std::vector<UserProperty> properties;
    ASSERT_TRUE(ReadSqliteUserProperties(file, properties, nullptr));
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].Value, "dog");
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST_F(EventLogTest, EachOpeningIsANewSessionAndTailGivesTheNewest) {
    for (int run = 0; run < 3; ++run) {
        EventLog events(SqliteOpener());
        Add(events, "run" + std::to_string(run));
    }
    auto all = Read();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].Session, 3);
    // The newest two events still come oldest first: run1, then run2.
    auto tail = Read(2);
    ASSERT_EQ(tail.size(), 2u);
    EXPECT_EQ(tail[0].Name, "run1");
    EXPECT_EQ(tail[1].Name, "run2");
    EXPECT_TRUE(Read(0).empty());
}

TEST_F(EventLogTest, FlushMakesEventsReadableWhileTheLogStaysOpen) {
    EventLog events(SqliteOpener());
    Add(events, "first");
    EXPECT_TRUE(events.Flush());
    EXPECT_EQ(events.Pending(), 0u);
    EXPECT_EQ(Read().size(), 1u);
    EXPECT_EQ(events.Session(), 1);
}

TEST_F(EventLogTest, ACorruptFileIsMovedAsideAndEventsGoOn) {
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the log opens it.
    std::ofstream(file) << std::string(8192, 'x');
    {
        EventLog events(SqliteOpener());
        Add(events, "after");
    }
    EXPECT_TRUE(log.ContainsSubstring("is not a usable event store"));
    int asides = 0;
    // rfind with position 0 can match only at the start of the name, so this counts files with
    // that prefix; each match adds 1.
    for (auto& entry : fs::directory_iterator(dir))
        asides += entry.path().filename().string().rfind("events.db.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    auto stored = Read();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "after");
}

TEST_F(EventLogTest, AnotherSqliteFileInItsPlaceIsMovedAsideToo) {
    // The preferences file is SQLite as well, but not this store.
    std::string error;
    { ASSERT_NE(CreateSqlitePreferenceStore(file, &error), nullptr) << error; }
    EventLog events(SqliteOpener());
    Add(events, "mine");
    EXPECT_TRUE(events.Flush());
    EXPECT_TRUE(log.ContainsSubstring("not an event store file"));
}

// A store that fails as scripted: `failures` passing failures, or a damaged file once.
class ScriptedStore final : public EventStore {
public:
    // Kept outside the store because the log may open several stores in turn, and the counts must
    // span them all. The atomics and the mutex let the log write from a thread other than the
    // test's.
    struct Script {
        std::atomic<int> failures{0};
        std::atomic<bool> corruptOnce{false};
        std::atomic<int> opened{0};
        std::atomic<int> freshOpens{0};
        std::mutex mutex;
        std::vector<std::string> written;
    };
    explicit ScriptedStore(Script& s) : _s(s) {}
    const fs::path& File() const override { return _file; }
    std::int64_t Session() const override { return 1; }
    // Damage is checked before plain failures. exchange clears the flag as it reads it, so only
    // one write reports a damaged file. A plain failure uses up one of the scripted count and
    // leaves corrupt false, which tells the log to keep the file and try again.
    bool Write(const EventBatch& batch, std::string* error, bool* corrupt) override {
        if (_s.corruptOnce.exchange(false)) {
            *corrupt = true;
            *error = "database disk image is malformed";
            return false;
        }
        if (_s.failures > 0) {
            --_s.failures;
            *corrupt = false;
            *error = "disk I/O error";
            return false;
        }
        std::lock_guard lock(_s.mutex);
        for (auto& e : batch.Events())
            _s.written.emplace_back(batch.Name(e));
        return true;
    }

private:
    // Only a reference, so the script must outlive the log and its stores. The tests declare it
    // before the log for that reason.
    Script& _s;
    fs::path _file = "scripted";
};

TEST_F(EventLogTest, AFailingStoreKeepsTheEventsAndTriesAgain) {
    ScriptedStore::Script script;
    script.failures = 2;
    EventLog::Options options;
    // A short wait between tries lets the log recover within the test.
    options.retrySeconds = 0.01;
    {
        EventLog events([&](bool, std::string*) { return std::make_unique<ScriptedStore>(script); }, options);
        Add(events, "a");
        EXPECT_FALSE(events.Flush()) << "the first try fails";
        Add(events, "b");
        // Bounded, so a log that never recovers fails the check below and does not hang the test.
        for (int i = 0; i < 100 && events.Pending() > 0; ++i)
            events.Flush();
        EXPECT_EQ(events.Pending(), 0u);
    }
    // Event "a" failed first and "b" came later, yet each is written once and in order.
    EXPECT_EQ(script.written, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(log.Count(LogType::Error), 1) << "one report per run of failures";
    EXPECT_TRUE(log.ContainsSubstring("disk I/O error"));
}

TEST_F(EventLogTest, AFileDamagedWhileWritingIsReplacedAndTheBatchKept) {
    ScriptedStore::Script script;
    script.corruptOnce = true;
    {
        EventLog events([&](bool fresh, std::string*) {
            ++script.opened;
            // Adds 1 only when the log asks for a fresh file. The first open does not, and the one
            // after the damage does: two opens, one of them fresh.
            script.freshOpens += fresh;
            return std::make_unique<ScriptedStore>(script);
        });
        Add(events, "kept");
        EXPECT_TRUE(events.Flush());
    }
    EXPECT_EQ(script.opened, 2);
    EXPECT_EQ(script.freshOpens, 1);
    EXPECT_EQ(script.written, std::vector<std::string>{"kept"});
}

TEST_F(EventLogTest, EventsThatCannotBeStoredByTheEndAreReported) {
    ScriptedStore::Script script;
    // Far more failures than the test should use up, so no write succeeds before the log ends.
    script.failures = 1000;
    {
        EventLog events([&](bool, std::string*) { return std::make_unique<ScriptedStore>(script); });
        Add(events, "a");
        Add(events, "b");
    }
    EXPECT_TRUE(log.ContainsSubstring("Event store: 2 events could not be stored (disk I/O error)"));
}

TEST_F(EventLogTest, ManyThreadsAppendAtOnce) {
    {
        EventLog events(SqliteOpener());
        std::vector<std::thread> threads;
        // Four threads of 1000 events give the 4000 expected below. Each lambda copies t, because
        // the loop changes it while the threads run.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&events, t] {
                for (int i = 0; i < 1000; ++i)
                    Add(events, "t" + std::to_string(t), {Parameter("i", i)});
            });
        // All threads must finish before Close, or their remaining events would arrive too late
        // and be dropped.
        for (auto& t : threads)
            t.join();
        events.Close();
        Add(events, "late");
        Add(events, "later");
    }
    EXPECT_EQ(Read().size(), 4000u);
    EXPECT_EQ(log.Count(LogType::Warning), 1) << "appends after the close are dropped, said once";
}

TEST(EventText, OneLinePerEventWithQuotedTexts) {
    StoredEvent e{1714560000.125,
                  1,
                  EventSource::AdRevenue,
                  "ad_revenue",
                  {Parameter("network", "admob"), Parameter("revenue", 0.25), Parameter("count", 3),
                   Parameter("note", "two words"), Parameter("empty", ""), Parameter("eq", "a=b\nc")}};
    // Plain values stay bare. Text is quoted when it has a space, is empty, or holds an equals
    // sign or a line break, and the break is printed as a backslash and n to keep one line per
    // event.
    EXPECT_EQ(EventText::Line(e),
              "2024-05-01T10:40:00.125Z ad_revenue ad_revenue network=admob revenue=0.25 count=3 "
              "note=\"two words\" empty=\"\" eq=\"a=b\\nc\"");
}

} // namespace

namespace {

TEST_F(EventLogTest, TheHistoryKeepsTheLastThirtyDaysAndOddTimesPrintAsMarkers) {
    // The clock is read once, so the ages below are exact offsets from the same moment.
    const double newest = LocalFiles::WallTime();
    {
        EventLog events(SqliteOpener());
        // At 31 days this event is past the limit, while the next one at 29 days is within it.
        events.Append(newest - 31 * 86400.0, EventSource::Analytics, "old", {});
        events.Append(newest - 29 * 86400.0, EventSource::Analytics, "recent", {});
        events.Append(newest, EventSource::Analytics, "newest", {});
        events.Append(1e300, EventSource::Analytics, "far", {});
    }
    {
        // The history is trimmed when the store opens for the next writes.
        EventLog reopened(SqliteOpener());
        reopened.Append(newest + 1, EventSource::Analytics, "next", {});
    }
    auto kept = Read();
    std::vector<std::string> names;
    for (auto& e : kept) names.push_back(e.Name);
    // Age counts from the clock, not from the far-future time, so that one does not empty the store.
    EXPECT_EQ(names, (std::vector<std::string>{"recent", "newest", "far", "next"}));
    // The third kept event is "far". The marker is 16 characters long: nine for the opening, six
    // for the number and one for the bracket.
    EXPECT_EQ(EventText::Line(kept[2]).substr(0, 16), "bad-time(1E+300)");
    EXPECT_EQ(EventText::Time(std::nan("")), "bad-time(NaN)");
    // Only the nine-character opening is compared, which leaves the way the number is written
    // open.
    EXPECT_EQ(EventText::Time(-1e20).substr(0, 9), "bad-time(");
}

} // namespace
