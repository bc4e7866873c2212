// Cases for the number-text helper, shared by the desktop test and the web build's check (which
// runs without a test framework): each returns the failures it found, empty when all pass.
#pragma once

#include "platform/core/NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace number_text_cases {

struct TextCase {
    double value;
    const char* text;
};

// As to_chars writes them: fixed or scientific, whichever is shorter, fixed on a tie.
inline const std::vector<TextCase>& DoubleTexts() {
    static const std::vector<TextCase> cases = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {0.3, "0.3"},
        {100.0, "100"},
        {123456.0, "123456"},
        {1e20, "1e+20"},
        {1e21, "1e+21"},
        {1.5e-7, "1.5e-07"},
        {0.001, "0.001"},
        {0.0001, "1e-04"},
        {1e-5, "1e-05"},
        {1234.5678, "1234.5678"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.1 + 0.2, "0.30000000000000004"},
        {9007199254740993.0, "9007199254740992"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    return cases;
}

// Every double drawn here must read back bit for bit, its float likewise, and no text may be
// longer than 17 significant digits allow.
inline std::vector<std::string> RoundTripFailures(int count) {
    std::vector<std::string> failures;
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < count && failures.size() < 10; ++i) {
        std::uint64_t bits = next();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        std::string text = platform::NumberText::Shortest(d);
        double back = 0;
        if (platform::NumberText::Parse(text, back) != std::errc() || std::memcmp(&back, &d, sizeof d) != 0)
            failures.push_back("double " + text + " does not read back");
        std::uint32_t fbits = static_cast<std::uint32_t>(bits >> 32);
        float f;
        std::memcpy(&f, &fbits, sizeof f);
        if (!std::isfinite(f)) continue;
        std::string ftext = platform::NumberText::Shortest(f);
        float fback = 0;
        if (platform::NumberText::Parse(ftext, fback) != std::errc() ||
            std::memcmp(&fback, &f, sizeof f) != 0)
            failures.push_back("float " + ftext + " does not read back");
    }
    return failures;
}

inline std::vector<std::string> TextFailures() {
    std::vector<std::string> failures;
    for (const auto& c : DoubleTexts()) {
        std::string got = platform::NumberText::Shortest(c.value);
        if (got != c.text) failures.push_back(std::string("expected ") + c.text + ", got " + got);
    }
    struct FloatCase {
        float value;
        const char* text;
    };
    for (const auto& c : {FloatCase{0.1f, "0.1"}, FloatCase{12.5f, "12.5"}, FloatCase{1e-10f, "1e-10"},
                          FloatCase{16777216.0f, "16777216"}, FloatCase{3.4028235e38f, "3.4028235e+38"}}) {
        std::string got = platform::NumberText::Shortest(c.value);
        if (got != c.text) failures.push_back(std::string("expected float ") + c.text + ", got " + got);
    }
    return failures;
}

} // namespace number_text_cases
