/*
 * Checks how records turn into JSON text and back. Each record lists its members once in a Fields
 * template, and the mapper passes a visitor through that list both for writing and for reading, so
 * key names and order come from one place. Sample() supplies a filled record that tests convert,
 * overwrite or compare with afterwards. Reading works in place: absent members keep their values,
 * and a failed read has to leave the whole record as it was, with an error that names the path to
 * the bad value.
 */
#include "platform/core/JsonMapper.h"

#include <cfloat>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/Debug.h"

using platform::JsonMapper;

namespace {

// The gap between the values shows that the number itself is written, 3 for Shield, and not the
// position in the list, which would be 1.
enum class Kind { Sword = 0, Shield = 3 };

// The visitor is called with a key and a reference to the member, so the same code can read the
// value or assign it. A member left out of Fields is neither written nor read.
struct Item {
    std::string id;
    int count = 0;
    Kind kind = Kind::Sword;
    // The defaulted comparison covers new members by itself, so the equality checks in the tests
    // need no upkeep.
    bool operator==(const Item&) const = default;
    template <class V> void Fields(V& v) {
        v("id", id);
        v("count", count);
        v("kind", kind);
    }
};

struct Settings {
    bool sound = true;
    float volume = 0.5f;
    bool operator==(const Settings&) const = default;
    template <class V> void Fields(V& v) {
        v("sound", sound);
        v("volume", volume);
    }
};

// One member for each kind of value under test: integers of two widths, both floating types, text,
// flags, nested lists, a map and nested records.
struct UserData {
    int level = 1;
    std::string name;
    std::vector<Item> items;
    std::map<std::string, Item> byId;
    std::int64_t coins = 0;
    double ratio = 0;
    float speed = 1.5f;
    bool flag = false;
    std::vector<std::vector<int>> grid;
    // The elements of a vector<bool> are proxies and not real bool objects, so code that takes a
    // reference to each element does not work for it.
    std::vector<bool> seen;
    Settings settings;
    bool operator==(const UserData&) const = default;
    template <class V> void Fields(V& v) {
        v("level", level);
        v("name", name);
        v("items", items);
        v("byId", byId);
        v("coins", coins);
        v("ratio", ratio);
        v("speed", speed);
        v("flag", flag);
        v("grid", grid);
        v("seen", seen);
        v("settings", settings);
    }
};

// Members deliberately out of alphabetical order.
struct Progress {
    int LevelIndex = 12;
    int NumFreeHint = 0;
    std::string Zone = "a";
    std::vector<int> Stars{1, 2};
    template <class V> void Fields(V& v) {
        v("LevelIndex", LevelIndex);
        v("NumFreeHint", NumFreeHint);
        v("Zone", Zone);
        v("Stars", Stars);
    }
};

// Has no comparison operator, because == would treat -0.0 and 0.0 as equal; the test compares bits
// instead.
struct FloatRecord {
    float f = 0;
    double d = 0;
    template <class V> void Fields(V& v) {
        v("f", f);
        v("d", d);
    }
};

// Each member differs from its default, so one that is lost on the way shows up as a difference.
// Every call builds a new record, which lets tests change one and compare it with another.
UserData Sample() {
    UserData d;
    d.level = 42;
    // Non-ASCII text, quotes and a line break make the writer's escaping matter.
    d.name = "Zoë \"quoted\"\n";
    d.items = {{"saw", 2, Kind::Shield}, {"rope", -7, Kind::Sword}};
    // The map sorts its keys, so "a" is written before "b" despite the order here.
    d.byId = {{"b", {"bee", 1, Kind::Shield}}, {"a", {"ay", 0, Kind::Sword}}};
    // Too large for 32 bits, so a detour through int would change it.
    d.coins = 9'000'000'000'123LL;
    d.ratio = 1.0 / 3.0;
    d.speed = 0.1f;
    d.flag = true;
    d.grid = {{1, 2}, {}, {3}};
    d.seen = {true, false, true};
    d.settings = {false, 0.25f};
    return d;
}

} // namespace

TEST(JsonMapper, RoundTripKeepsNestedRecordsListsAndMaps) {
    const UserData original = Sample();
    const std::string text = JsonMapper::ToJson(original);
    std::string error;
    auto back = JsonMapper::TryFromJson<UserData>(text, &error);
    ASSERT_TRUE(back.has_value()) << error;
    EXPECT_EQ(*back, original);
    // And the text is stable through a second pass.
    EXPECT_EQ(JsonMapper::ToJson(*back), text);
}

TEST(JsonMapper, WritesMembersInDeclarationOrderWithoutWhiteSpace) {
    EXPECT_EQ(JsonMapper::ToJson(Progress{}),
              R"({"LevelIndex":12,"NumFreeHint":0,"Zone":"a","Stars":[1,2]})");
    UserData d;
    d.items = {{"x", 2, Kind::Shield}};
    // An empty initializer gives a default Item, which is still written with all its members.
    d.byId = {{"k", {}}};
    EXPECT_EQ(
        JsonMapper::ToJson(d),
        R"({"level":1,"name":"","items":[{"id":"x","count":2,"kind":3}],"byId":{"k":{"id":"","count":0,)"
        R"("kind":0}},"coins":0,"ratio":0.0,"speed":1.5,"flag":false,"grid":[],"seen":[],)"
        R"("settings":{"sound":true,"volume":0.5}})");
}

TEST(JsonMapper, AbsentMembersKeepTheirValuesAndUnknownOnesAreSkipped) {
    UserData d = Sample();
    std::string error;
    // The keys are case-sensitive: "LEVEL" comes last with 9, yet level must end up as 5.
    ASSERT_TRUE(JsonMapper::FromJsonOverwrite(
        R"({"unknown":{"deep":[1,{"x":null}]},"name":"b","settings":{"volume":2},"level":5,"LEVEL":9})", d,
        &error))
        << error;
    UserData expected = Sample();
    expected.level = 5;
    expected.name = "b";
    // A nested record is overwritten in place: its absent members stay too.
    expected.settings.volume = 2.0f;
    EXPECT_EQ(d, expected);

    // Elements of a list or map are read from their defaults, not merged into the old ones.
    ASSERT_TRUE(JsonMapper::FromJsonOverwrite(R"({"items":[{"id":"n"}],"byId":{}})", d, &error)) << error;
    // The old first element had count 2 and kind Shield; the new one shows 0 and Sword, which it
    // did not take from there.
    EXPECT_EQ(d.items, (std::vector<Item>{{"n", 0, Kind::Sword}}));
    // An empty object that is present empties the map, unlike a missing key, which would leave it
    // alone.
    EXPECT_TRUE(d.byId.empty());
}

TEST(JsonMapper, BadInputFailsNamingThePathAndLeavesTheRecordUntouched) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text starts with valid members, so a half-applied read would show.
    const Case cases[] = {
        {R"({"level":7,"items":[{"count":1},{"count":2},{"count":2.5}]})",
         "items[2].count: expected an integer"},
        {R"({"level":7,"items":[{},{},{"count":true}]})", "items[2].count: expected an integer"},
        {R"({"level":1.0})", "level: expected an integer"},
        {R"({"level":"3"})", "level: expected an integer"},
        {R"({"level":3000000000})", "level: integer out of range"},
        {R"({"name":"n","byId":{"sword":{"kind":"big"}}})", R"(byId["sword"].kind: expected an integer)"},
        {R"({"name":3})", "name: expected a string"},
        {R"({"name":null})", "name: expected a string"},
        {R"({"items":{}})", "items: expected an array"},
        {R"({"byId":[]})", "byId: expected an object"},
        {R"({"flag":1})", "flag: expected a boolean"},
        {R"({"speed":"fast"})", "speed: expected a number"},
        {R"({"speed":1e300})", "speed: number out of range"},
        {R"({"grid":[[1],[2,"x"]]})", "grid[1][1]: expected an integer"},
        {R"({"settings":{"sound":0}})", "settings.sound: expected a boolean"},
        {R"([1,2])", "expected an object"},
    };
    // The type is judged by how the number is spelled, so 1.0 is no integer although its value is
    // whole. 3000000000 is one, but exceeds the int limit of 2147483647 and gets the range error.
    // Paths use dots for members, brackets for list positions counted from 0, and quoted keys for
    // maps.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UserData d = Sample();
        std::string error;
        EXPECT_FALSE(JsonMapper::FromJsonOverwrite(c.text, d, &error));
        EXPECT_EQ(error, c.error);
        // Many texts set level to 7 before the bad value; the sample has 42, so an early
        // assignment would be seen here.
        EXPECT_EQ(d, Sample());
    }

    // Syntax errors: a text cut short, an empty one, one with trailing characters and one with
    // single quotes. Only the prefix is compared, since the rest is the parser's own wording.
    for (const char* text : {R"({"level":)", "", R"({"level":1} x)", "{'level':1}"}) {
        SCOPED_TRACE(text);
        UserData d = Sample();
        std::string error;
        EXPECT_FALSE(JsonMapper::FromJsonOverwrite(text, d, &error));
        EXPECT_TRUE(error.starts_with("malformed JSON: ")) << error;
        EXPECT_EQ(d, Sample());
    }
}

TEST(JsonMapper, FailureWithoutAnErrorOutputIsLogged) {
    platform::LogCapture log;
    UserData d;
    // No error output is passed, so the message has to go to the log, with the same path in it.
    EXPECT_FALSE(JsonMapper::FromJsonOverwrite(R"({"items":[{},{},{"count":"x"}]})", d));
    EXPECT_EQ(log.Count(platform::LogType::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring("items[2].count: expected an integer"));

    // The fresh-record forms give the defaults, or nothing.
    EXPECT_EQ(JsonMapper::FromJson<Progress>("nope").LevelIndex, 12);
    EXPECT_FALSE(JsonMapper::TryFromJson<Progress>(R"({"Zone":1})").has_value());
    // One entry for the overwrite above and one for each of the two fresh-record calls.
    EXPECT_EQ(log.Count(platform::LogType::Error), 3);
}

TEST(JsonMapper, NumbersReadAsTheirMemberType) {
    UserData d;
    std::string error;
    // Integers are fine for floats; integer limits are checked at the member's own width.
    ASSERT_TRUE(JsonMapper::FromJsonOverwrite(
        R"({"speed":2,"ratio":-3,"coins":-9223372036854775808,"level":-2147483648})", d, &error))
        << error;
    EXPECT_EQ(d.speed, 2.0f);
    EXPECT_EQ(d.ratio, -3.0);
    EXPECT_EQ(d.coins, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(d.level, std::numeric_limits<int>::min());
    // One more than the largest 64-bit signed value. The parser still holds it as an unsigned
    // number, and a plain conversion would wrap it to a negative one.
    EXPECT_FALSE(JsonMapper::FromJsonOverwrite(R"({"coins":9223372036854775808})", d, &error));
    EXPECT_EQ(error, "coins: integer out of range");
}

TEST(JsonMapper, FloatsAreWrittenShortestAndReadBackExactly) {
    // The extremes of the type, values with no exact binary form, a negative zero, and 16777216,
    // which is 2 to the 24th, the point up to which a float holds every whole number.
    const float floats[] = {0.1f,         1.0f / 3.0f, -2.5e-7f, FLT_MAX, -FLT_MAX, FLT_MIN,
                            FLT_TRUE_MIN, 16777216.0f, -0.0f,    1e10f,   123.456f, 0.3f};
    const double doubles[] = {0.1, 1.0 / 3.0, DBL_MAX, DBL_MIN, DBL_TRUE_MIN, -0.0, 1e300, 5e-324 * 3};
    for (size_t i = 0; i < std::max(std::size(floats), std::size(doubles)); ++i) {
        // The lists have 12 and 8 entries, so the shorter one starts over: round 8 pairs floats[8]
        // with doubles[0].
        FloatRecord in{floats[i % std::size(floats)], doubles[i % std::size(doubles)]};
        const std::string text = JsonMapper::ToJson(in);
        SCOPED_TRACE(text);
        FloatRecord out;
        ASSERT_TRUE(JsonMapper::FromJsonOverwrite(text, out));
        // Bit patterns, so -0 and the smallest subnormals count.
        EXPECT_EQ(std::memcmp(&out.f, &in.f, sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(&out.d, &in.d, sizeof(double)), 0);
    }
    // Widened to double, 0.1f would print as 0.10000000149011612, so the float has to be formatted
    // at its own precision.
    EXPECT_EQ(JsonMapper::ToJson(FloatRecord{0.1f, 0.1}), R"({"f":0.1,"d":0.1})");
    EXPECT_EQ(JsonMapper::ToJson(FloatRecord{123.456f, 0}), R"({"f":123.456,"d":0.0})");
}

TEST(JsonMapper, ValuesEmbedInLargerDocuments) {
    // The ordered type keeps keys in insertion order; the library's default one would sort them
    // and put "progress" before "version".
    nlohmann::ordered_json doc;
    doc["version"] = 2;
    doc["progress"] = JsonMapper::ToJsonValue(Progress{3, 1, "z", {}});
    EXPECT_EQ(doc.dump(),
              R"({"version":2,"progress":{"LevelIndex":3,"NumFreeHint":1,"Zone":"z","Stars":[]}})");

    Progress p;
    std::string error;
    ASSERT_TRUE(JsonMapper::FromJsonValue(doc["progress"], p, &error)) << error;
    EXPECT_EQ(p.LevelIndex, 3);
    EXPECT_EQ(p.Zone, "z");
    // A new Progress starts with the stars 1 and 2, so the empty list in the document must have
    // replaced them.
    EXPECT_TRUE(p.Stars.empty());
    // The version is a bare number where a record is needed. The fault lies at the top, so the
    // message has no path in front.
    EXPECT_FALSE(JsonMapper::FromJsonValue(doc["version"], p, &error));
    EXPECT_EQ(error, "expected an object");
}
