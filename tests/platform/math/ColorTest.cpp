/*
 * Checks colour parsing from hex text, the named constants and the arithmetic. Parsing reports
 * success through an optional flag and returns opaque black for text it rejects, so black alone
 * does not tell a failure from a parsed colour.
 */
#include "platform/math/Color.h"

#include <string>

#include <gtest/gtest.h>

using platform::Color;

TEST(Color, FromHexReadsRgbAndRgba) {
    bool ok = false;
    Color c = Color::FromHex("#FF8000", &ok);
    EXPECT_TRUE(ok);
    // 0x80 is 128, so green is 128 / 255, about 0.502 and not exactly a half.
    EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1));
    c = Color::FromHex("#00ff0080", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c, Color(0, 1, 0, 128 / 255.0f));
    EXPECT_EQ(Color::FromHex("#FFEB04"), Color::FromBytes(255, 235, 4)); // no flag needed
}

TEST(Color, FromHexRejectsMalformedText) {
    // Wrong lengths, a missing #, and characters such as a space, a minus sign or an x that a
    // lenient number parser would let through.
    const char* bad[] = {"", "#", "FF8000", "FF8000FF", "#FF800", "#FF8000F", "#FF8000FF00", "#GG8000",
                         "# FF8000", "#FF 8000", "#-F8000", "0xFF8000"};
    for (const char* text : bad) {
        SCOPED_TRACE(std::string("'") + text + "'");
        // Starts out true, so the check below proves that the parser wrote to it.
        bool ok = true;
        EXPECT_EQ(Color::FromHex(text, &ok), Color::black());
        EXPECT_FALSE(ok);
    }
}

TEST(Color, ConstantsAndArithmetic) {
    EXPECT_EQ(Color::yellow(), Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::grey(), Color::gray());
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color().a, 1.0f);
    EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
    // Scaling includes alpha: 1 becomes 0.5.
    EXPECT_EQ(Color::red() * 0.5f, Color(0.5f, 0, 0, 0.5f));
    // t = 2 is clamped to 1.
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2), Color::white());
    EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}
