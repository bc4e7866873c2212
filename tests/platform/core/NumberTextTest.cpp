/*
 * Runs the shared number-text cases under GoogleTest and compares NumberText with the standard
 * to_chars and with the parsing rules of from_chars. The shared functions return failures as
 * strings, and each string becomes a test failure of its own. The random comparison uses ASSERT
 * instead and stops at its first mismatch.
 */
#include "platform/core/NumberTextCases.h"

#include <gtest/gtest.h>

#include <charconv>
#include <random>

using platform::NumberText;

TEST(NumberText, WritesTheShortestFormToCharsWrites) {
    for (const auto& failure : number_text_cases::TextFailures())
        ADD_FAILURE() << failure;
}

TEST(NumberText, EveryValueReadsBackBitForBit) {
    // Drawing stops once ten failures are collected, so a broken helper gives a short list and not
    // thousands of lines.
    for (const auto& failure : number_text_cases::RoundTripFailures(200000))
        ADD_FAILURE() << failure;
}

// Where the standard library has them, the helper writes exactly what they write.
TEST(NumberText, MatchesTheStandardLibrary) {
    // The fixed seed repeats the same draws on each run of a build, so a failure can be
    // reproduced.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-10, 10);
    std::uniform_int_distribution<int> exponent(-30, 30);
    // The longest text needed here is far below 64 characters, so the error code of to_chars is
    // not looked at.
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        double d = mantissa(rng) * std::pow(10.0, exponent(rng));
        auto end = std::to_chars(buf, buf + sizeof buf, d).ptr;
        ASSERT_EQ(NumberText::Shortest(d), std::string(buf, end));
        end = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific).ptr;
        ASSERT_EQ(NumberText::Scientific(d), std::string(buf, end));
        // The largest magnitude is 10 * 1e30 = 1e31, well inside float's range, so the narrowing
        // never gives infinity.
        float f = static_cast<float>(d);
        end = std::to_chars(buf, buf + sizeof buf, f).ptr;
        ASSERT_EQ(NumberText::Shortest(f), std::string(buf, end));
    }
}

TEST(NumberText, ParsesAsFromCharsDoes) {
    struct Case {
        const char* text;
        std::errc ec;
        // Number of characters used. "-0.25e2x" stops at 7, before the x; "3e" stops at 1, because
        // an e without digits is not part of the number.
        std::size_t end;
        double value;
    };
    const Case cases[] = {
        {"1.5", std::errc(), 3, 1.5},
        {"-0.25e2x", std::errc(), 7, -25},
        {"3e", std::errc(), 1, 3},
        {".5", std::errc(), 2, 0.5},
        {"+1", std::errc::invalid_argument, 0, 0},
        {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},
        {"-", std::errc::invalid_argument, 0, 0},
        {"1e999", std::errc::result_out_of_range, 5, 0},
        {"1e-999", std::errc::result_out_of_range, 6, 0},
        {"INF", std::errc(), 3, HUGE_VAL},
        {"-infinity", std::errc(), 9, -HUGE_VAL},
    };
    for (const auto& c : cases) {
        // Error cases expect 0 back, so a value written on failure would be noticed.
        double value = 0;
        // No case expects 99, so an end that was never set fails the check.
        std::size_t end = 99;
        EXPECT_EQ(NumberText::Parse(c.text, value, &end), c.ec) << c.text;
        EXPECT_EQ(end, c.end) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    double nan = 0;
    EXPECT_EQ(NumberText::Parse("nan", nan), std::errc());
    // NaN is unequal to itself, so it cannot go through the EXPECT_EQ in the table loop.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(NumberText::Fixed(2.0 / 3.0, 3), "0.667");
    // 1e300 has 301 digits before the point; the point and two decimals make 304.
    EXPECT_EQ(NumberText::Fixed(1e300, 2).size(), 304u);
}
