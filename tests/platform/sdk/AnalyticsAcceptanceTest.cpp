// The analytics service's acceptance rules as the local store applies them.
#include "platform/sdk/local/AnalyticsAcceptance.h"
#include "platform/core/Debug.h"
#include "platform/sdk/local/EventLog.h"
#include "platform/sdk/local/EventStore.h"
#include "platform/sdk/local/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace platform;
using namespace platform::sdk;

namespace {

// Builds parameters p0, p1 and so on, whose names and values are valid in themselves, so that only
// their number can break a rule.
std::vector<Parameter> Numbered(int count) {
    std::vector<Parameter> out;
    for (int i = 0; i < count; ++i)
        out.emplace_back("p" + std::to_string(i), i);
    return out;
}

// One row of the event table. The parameter count is compared only when the event is kept, and an
// empty drop text means that no drop line may appear at all.
struct AcceptanceCase {
    const char* what;
    std::string name;
    std::vector<Parameter> parameters;
    bool kept;             // the event reaches the service
    size_t keptParameters; // of those sent
    std::string drop;      // the rule named in the (first) drop line; empty: none
};

// Runs each row through FilterEvent. Limits are tested on both sides: 40 and 41 characters for a
// name, 100 and 101 for a text value, 25 and 26 for the number of parameters. A bad name loses the
// whole event, while a bad parameter is removed and the event stays.
TEST(AnalyticsAcceptance, EventsAndParametersTable) {
    const std::string forty(40, 'a');
    const AcceptanceCase cases[] = {
        {"plain", "Gameplay_Start", {{"stage_id", 1}}, true, 1, ""},
        {"one letter", "a", {}, true, 0, ""},
        {"40 characters", forty, {}, true, 0, ""},
        {"41 characters", forty + "b", {}, false, 0, "name longer than 40 characters"},
        {"starts with a digit",
         "1st",
         {},
         false,
         0,
         "name is not letters, digits and underscores starting with a letter"},
        {"a dash",
         "in-game",
         {},
         false,
         0,
         "name is not letters, digits and underscores starting with a letter"},
        {"empty", "", {}, false, 0, "name is not letters, digits and underscores starting with a letter"},
        {"reserved prefix", "firebase_thing", {}, false, 0, "the prefix 'firebase_' is reserved"},
        {"reserved prefix ga_", "ga_event", {}, false, 0, "the prefix 'ga_' is reserved"},
        {"reserved name", "session_start", {}, false, 0, "the name is reserved"},
        {"ad_impression is allowed", "ad_impression", {{"value", 0.5}}, true, 1, ""},
        {"100-character value", "ok", {{"v", std::string(100, 'x')}}, true, 1, ""},
        {"101-character value",
         "ok",
         {{"v", std::string(101, 'x')}, {"w", 2}},
         true,
         1,
         "value longer than 100 characters"},
        {"parameter with a reserved prefix",
         "ok",
         {{"google_x", 1}, {"y", 2}},
         true,
         1,
         "the prefix 'google_' is reserved"},
        {"parameter named badly",
         "ok",
         {{"2x", 1}},
         true,
         0,
         "name is not letters, digits and underscores starting with a letter"},
        {"25 parameters", "ok", Numbered(25), true, 25, ""},
        {"26 parameters", "ok", Numbered(26), true, 25, "more than 25 parameters"},
    };
    for (const auto& c : cases) {
        // FilterEvent removes refused parameters from the vector it is given, so it works on a
        // copy and the const table stays as written.
        auto parameters = c.parameters;
        std::vector<std::string> drops;
        EXPECT_EQ(AnalyticsAcceptance::FilterEvent(c.name, parameters, drops), c.kept) << c.what;
        if (c.kept) {
            EXPECT_EQ(parameters.size(), c.keptParameters) << c.what;
        }
        if (c.drop.empty()) {
            EXPECT_TRUE(drops.empty()) << c.what;
        } else {
            // Must stop the test when it fails, because drops[0] is read next. One broken rule
            // gives exactly one line, also for the event with 26 parameters.
            ASSERT_EQ(drops.size(), 1u) << c.what;
            EXPECT_NE(drops[0].find(c.drop), std::string::npos) << c.what << ": " << drops[0];
        }
    }
}

TEST(AnalyticsAcceptance, UserPropertiesTable) {
    // The first row sits on both limits, 24 characters for the name and 36 for the value. The next
    // two go one past each limit in turn, and the last two use a reserved name and a reserved
    // prefix.
    struct Case {
        std::string name, value;
        bool accepted;
    } cases[] = {
        {std::string(24, 'u'), std::string(36, 'v'), true},
        {std::string(25, 'u'), "v", false},
        {"u", std::string(37, 'v'), false},
        {"user_id", "v", false},
        {"firebase_u", "v", false},
    };
    for (const auto& c : cases) {
        std::string drop;
        EXPECT_EQ(AnalyticsAcceptance::AcceptUserProperty(c.name, c.value, drop), c.accepted) << c.name;
        // The reason is filled in exactly when the property is refused, so an empty text and
        // acceptance must agree.
        EXPECT_EQ(drop.empty(), c.accepted) << drop;
    }
}

TEST(AnalyticsAcceptance, TheLocalStoreKeepsWhatTheServiceWouldAndLogsEachDrop) {
    // mkdtemp replaces the six X characters in place, so it needs a writable string. Afterwards
    // pattern holds the path of the new directory.
    std::string pattern = (std::filesystem::temp_directory_path() / "ragdoll-accept-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path file = std::filesystem::path(pattern) / "events.db";
    Debug::SetConsoleEnabled(false);
    LogCapture log;
    {
        // The inner block ends the log and the analytics object before the file is read back. The
        // opener keeps its own copy of the path.
        auto eventLog = std::make_shared<EventLog>(
            [file](bool fresh, std::string* error) { return OpenSqliteEventStore(file, fresh, error); });
        LocalAnalytics analytics(eventLog);
        analytics.LogEvent("first_open", {});
        // One parameter is a character too long and the other is valid, so the event must survive
        // with stage_id alone.
        analytics.LogEvent("Hint_Tap", {{"where", std::string(101, 'x')}, {"stage_id", 3}});
        analytics.SetUserProperty(std::string(25, 'u'), "v");
        // Closing stores the events still waiting, so the read below finds them in the file.
        eventLog->Close();
    }
    std::vector<StoredEvent> stored;
    std::string error;
    ASSERT_TRUE(ReadSqliteEvents(
        file, std::nullopt, [&](const StoredEvent& e) { stored.push_back(e); }, &error))
        << error;
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].Name, "Hint_Tap");
    ASSERT_EQ(stored[0].Parameters.size(), 1u);
    EXPECT_EQ(stored[0].Parameters[0].Name, "stage_id");
    std::vector<UserProperty> properties;
    ASSERT_TRUE(ReadSqliteUserProperties(file, properties, &error)) << error;
    EXPECT_TRUE(properties.empty());
    // One error for each refusal: the reserved event name, the 101-character value and the
    // 25-character property name.
    EXPECT_EQ(log.Count(LogType::Error), 3);
    EXPECT_TRUE(log.Contains("Analytics event 'first_open' dropped: the name is reserved", LogType::Error));
    EXPECT_TRUE(log.Contains(
        "Analytics parameter 'where' dropped from event 'Hint_Tap': value longer than 100 characters",
        LogType::Error));
    std::filesystem::remove_all(pattern);
}

} // namespace
