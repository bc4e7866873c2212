/*
 * Pins down how numbers and settings are read from text and written back, whatever the machine's
 * locale. Parsing either yields a value or throws FormatError, and the ConfigValue test checks
 * that its typed getters follow the same split. Cases sit in tables checked with EXPECT macros, so
 * one bad row does not hide the rest, and the parsing loops print the input that failed.
 */
#include "platform/sdk/InvariantNumber.h"
#include "platform/sdk/ConfigValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::sdk::ConfigValue;
using platform::sdk::FormatError;
using platform::sdk::InvariantNumber;
using platform::sdk::ValueSource;

namespace {

TEST(InvariantNumber, ParsesIntegersAndRefusesTheRest) {
    EXPECT_EQ(InvariantNumber::ParseInt64("42"), 42);
    EXPECT_EQ(InvariantNumber::ParseInt64("  +7\t"), 7);
    // The lowest value has no positive counterpart in 64 bits, so a parser that read the digits
    // first and negated afterwards would overflow. The same digits without the sign are refused in
    // the list below.
    EXPECT_EQ(InvariantNumber::ParseInt64("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    for (const char* bad : {"", " ", "-", "1e3", "0x10", "1,000", "12a", "9223372036854775808", "--1"})
        EXPECT_THROW(InvariantNumber::ParseInt64(bad), FormatError) << bad;
}

TEST(InvariantNumber, ParsesDoublesWithPointAndGroupSeparators) {
    struct Case {
        const char* text;
        double value;
    };
    // Commas before the point are skipped, so "1,234.5" is 1234.5. A number too large for a
    // double, such as 1e400, becomes infinity and is not an error.
    for (const Case& c : {Case{"0.5", 0.5}, Case{" -1.25 ", -1.25}, Case{"1,234.5", 1234.5}, Case{".5", 0.5},
                          Case{"1.", 1.0}, Case{"2E3", 2000}, Case{"+3e-2", 0.03}, Case{"1e400", HUGE_VAL}})
        EXPECT_DOUBLE_EQ(InvariantNumber::ParseDouble(c.text), c.value) << c.text;
    EXPECT_EQ(InvariantNumber::ParseDouble("-infinity"), -HUGE_VAL);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(InvariantNumber::ParseDouble("NaN")));
    for (const char* bad : {"", ".", ",5", "1.2.3", "1e", "abc", "1 000", "0,5e"})
        EXPECT_THROW(InvariantNumber::ParseDouble(bad), FormatError) << bad;
}

TEST(InvariantNumber, DefaultTextIsShortestWithExponentsAtTheEnds) {
    struct Case {
        double value;
        const char* text;
    };
    // The rows sit on both sides of each switch to exponent form: 0.0001 stays plain but 0.00001
    // becomes 1E-05, and 1e14 stays plain but 1e15 becomes 1E+15. The exponent carries a sign and
    // at least two digits.
    for (const Case& c : {Case{0.1, "0.1"}, Case{1.5, "1.5"}, Case{100, "100"}, Case{-2.25, "-2.25"},
                          Case{0.0001, "0.0001"}, Case{0.00001, "1E-05"}, Case{1e14, "100000000000000"},
                          Case{1e15, "1E+15"}, Case{1.2345e20, "1.2345E+20"}, Case{0, "0"}})
        EXPECT_EQ(InvariantNumber::Text(c.value), c.text) << c.value;
    EXPECT_EQ(InvariantNumber::Text(std::nan("")), "NaN");
}

TEST(InvariantNumber, FixedTextKeepsTrailingZeros) {
    EXPECT_EQ(InvariantNumber::Fixed(0.00125, 7), "0.0012500");
    EXPECT_EQ(InvariantNumber::Fixed(3, 7), "3.0000000");
    // Seven places are kept and the rest is rounded: the eighth digit is 8, so ...4567 becomes
    // ...4568.
    EXPECT_EQ(InvariantNumber::Fixed(0.123456789, 7), "0.1234568");
}

TEST(ConfigValue, ServiceConversions) {
    // Letter case does not matter, and short forms count as well as whole words.
    for (const char* t : {"1", "true", "T", "yes", "Y", "On"})
        EXPECT_TRUE(ConfigValue(t, ValueSource::RemoteValue).BooleanValue()) << t;
    for (const char* f : {"0", "FALSE", "f", "no", "N", "off", ""})
        EXPECT_FALSE(ConfigValue(f, ValueSource::RemoteValue).BooleanValue()) << f;
    // A word in neither list throws instead of passing for false.
    EXPECT_THROW(ConfigValue("maybe", ValueSource::DefaultValue).BooleanValue(), FormatError);
    EXPECT_THROW(ConfigValue("ten", ValueSource::RemoteValue).LongValue(), FormatError);
    EXPECT_EQ(ConfigValue("10", ValueSource::RemoteValue).LongValue(), 10);
    EXPECT_DOUBLE_EQ(ConfigValue("2.5", ValueSource::RemoteValue).DoubleValue(), 2.5);
    // A key nobody set reads as the type's zero.
    EXPECT_EQ(ConfigValue().LongValue(), 0);
    EXPECT_EQ(ConfigValue().DoubleValue(), 0);
    EXPECT_FALSE(ConfigValue().BooleanValue());
    EXPECT_EQ(ConfigValue().StringValue(), "");
}

} // namespace
