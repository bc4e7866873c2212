// Untrusted JSON text: the members' order, repeated keys and the error lines.
#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::Json;
using platform::ParseJson;

namespace {

// Walks with iterators because a range-based for over an object yields only the values, while the
// iterator also gives the key.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

TEST(ParseJson, KeepsMemberOrderAndARepeatedKeyKeepsItsPlaceWithTheLastValue) {
    // Small objects and objects past the size that indexes their keys behave alike.
    for (int members : {3, 40}) {
        SCOPED_TRACE(members);
        std::string text = "{";
        std::vector<std::string> expected;
        // Counts down so that document order differs from sorted order. With 3 members the text
        // holds m2, m1, m0, then m1 again and z, and the expected keys are m2, m1, m0, z; sorting
        // would put m0 first.
        for (int i = members - 1; i >= 0; --i) {
            text += "\"m" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
            expected.push_back("m" + std::to_string(i));
        }
        text += R"("m1": {"a": [1, {"b": null}]}, "z": true})";
        expected.push_back("z");
        Json j;
        std::string why;
        ASSERT_TRUE(ParseJson(text, j, why)) << why;
        EXPECT_EQ(Keys(j), expected);
        EXPECT_EQ(j["m1"], Json::parse(R"({"a": [1, {"b": null}]})"));
        EXPECT_EQ(j["m0"], 0);
        // Comparing the dumped text checks the members' order along with their values.
        EXPECT_EQ(j.dump(), Json::parse(text).dump()) << "the same document as the library's own parser";
    }
}

TEST(ParseJson, FailuresComeBackAsOneLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[1e400]", "number overflow parsing '1e400'"},
        {R"({"a": )", "malformed JSON: parse error at line 1, column 7: syntax error while parsing value"},
        {R"({"a" 1})", "syntax error while parsing object separator"},
        {"", "malformed JSON: parse error at line 1, column 1"},
    };
    for (const Case& c : cases) {
        // A value that no case contains, so the last check can tell an untouched target from one
        // that was reset or partly filled.
        Json j = 5;
        std::string why;
        EXPECT_FALSE(ParseJson(c.text, j, why)) << c.text;
        // Each expected text is only a part of the message, so the library may add more around it.
        EXPECT_NE(why.find(c.error), std::string::npos) << c.text << ": " << why;
        EXPECT_EQ(why.find('\n'), std::string::npos);
        EXPECT_EQ(j, 5) << "a failed parse leaves the target as it was";
    }
}

} // namespace
