/*
 * Converts floating-point numbers to text and back on top of snprintf, strtof and strtod. For
 * shortest output, ShortestDigits finds a digit string and a decimal exponent, which FixedForm and
 * ScientificForm lay out. For input, NumberLength measures the accepted prefix and just that
 * prefix goes to the C library. NaN, infinities and zero are dealt with before digits are searched
 * for.
 */
#include "platform/core/NumberText.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

namespace {

// The fewest significant digits that read back as `value`, with the decimal exponent of the
// first. Correctly rounded printf digits at the smallest precision that round-trips are the
// closest of the shortest candidates, which is what to_chars picks.
template <typename T> void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buf[48];
    // 9 digits for a float and 17 for a double bring back any finite value, so the last pass can
    // stop without a match.
    constexpr int MAX_DIGITS = sizeof(T) == sizeof(float) ? 9 : 17;
    for (int precision = 1; precision <= MAX_DIGITS; ++precision) {
        // "%.*e" counts the digits after the point, hence the minus one: 0.1 already matches in
        // the first pass as "1e-01".
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        // A float is read with strtof because rounding to double first and then to float can give
        // another value.
        T back = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(buf, nullptr))
                                            : static_cast<T>(std::strtod(buf, nullptr));
        if (back == value || precision == MAX_DIGITS) break;
    }
    digits.clear();
    const char* p = buf;
    // The sign is dropped here and callers take it from signbit. "-1.25e+02" leaves digits "125"
    // and exponent 2.
    if (*p == '-') ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// Needs at least one digit. "15" with exponent -7 gives "1.5e-07"; the exponent has two digits or
// more.
std::string ScientificForm(bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    out.push_back(digits[0]);
    // This append copies from index 1 to the end, not one character.
    if (digits.size() > 1) out.append(".").append(digits, 1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out.append(exp);
}

// The exponent places the point: "25" with -3 gives "0.0025", "5" with 2 gives "500" and "125"
// with 1 gives "12.5".
std::string FixedForm(bool negative, const std::string& digits, int exponent) {
    std::string out = negative ? "-" : "";
    if (exponent < 0) return out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intDigits) return out.append(digits).append(intDigits - digits.size(), '0');
    return out.append(digits, 0, intDigits).append(".").append(digits, intDigits);
}

// Null means the value is finite and the caller goes on to format it.
const char* NonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    return nullptr;
}

template <typename T> std::string ShortestText(T value) {
    if (const char* text = NonFinite(value)) return text;
    // Negative zero compares equal to zero, so signbit has to tell them apart.
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    std::string fixed = FixedForm(std::signbit(value), digits, exponent);
    // Padded with zeros the fixed form is no shorter than the exact integer, which to_chars
    // prefers as the closer of the two ("3339294720", not "3339294700").
    if (exponent >= 0 && digits.size() < static_cast<size_t>(exponent) + 1) {
        // The largest double has 309 integer digits, which fit here with a sign and the
        // terminator.
        char exact[320];
        std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(value));
        fixed = exact;
    }
    std::string sci = ScientificForm(std::signbit(value), digits, exponent);
    // A tie goes to the fixed form: 10000 stays as it is against "1e+04", while 100000 is one
    // character longer than "1e+05" and loses.
    return fixed.size() <= sci.size() ? fixed : sci;
}

// Ignores ASCII case in `text`, so `word` must be lower case. `at` must not exceed the text's
// size, or the unsigned subtraction wraps.
bool Letters(std::string_view text, std::size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the general-format number at the start of `text`, or 0 when there is none.
std::size_t NumberLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    // The longer word goes first; otherwise "infinity" would end after "inf".
    if (Letters(text, i, "infinity")) return i + 8;
    if (Letters(text, i, "inf")) return i + 3;
    if (Letters(text, i, "nan")) {
        i += 3;
        // "nan(chars)" as strtod reads it.
        if (i < text.size() && text[i] == '(') {
            std::size_t j = i + 1;
            while (j < text.size() &&
                   (Digit(text[j]) || std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '_'))
                ++j;
            // Without the closing bracket only "nan" is taken, so "nan(12" has length 3.
            if (j < text.size() && text[j] == ')') i = j + 1;
        }
        return i;
    }
    // Digits on one side of the point are enough: "5." and ".5" are numbers, "." is not.
    bool digits = false;
    while (i < text.size() && Digit(text[i])) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && Digit(text[i])) {
            ++i;
            digits = true;
        }
    }
    if (!digits) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with `j` and accepts the exponent only if it has a digit: "1e5x" has length
        // 3, "1e+" has length 1.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && Digit(text[j])) {
            while (j < text.size() && Digit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

template <typename T> std::errc ParseNumber(std::string_view text, T& value, std::size_t* end) {
    const std::size_t length = NumberLength(text);
    // Set before the failure returns, so an out-of-range number still reports where it ends.
    if (end) *end = length;
    if (length == 0) return std::errc::invalid_argument;
    // strtod needs a terminator, which a string_view does not promise. The copy also stops it from
    // reading further than measured: "0x10" is the number 0 here, not hexadecimal 16.
    const std::string copy(text.substr(0, length));
    // A successful strtod does not reset errno, so an old ERANGE would be taken for this call's.
    errno = 0;
    T read = sizeof(T) == sizeof(float) ? static_cast<T>(std::strtof(copy.c_str(), nullptr))
                                        : static_cast<T>(std::strtod(copy.c_str(), nullptr));
    // strtod also flags results that are merely subnormal; only zero and infinity from finite
    // digits are out of range.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) return std::errc::result_out_of_range;
    value = read;
    return std::errc();
}

} // namespace

std::string NumberText::Shortest(double value) {
    return ShortestText(value);
}

std::string NumberText::Shortest(float value) {
    return ShortestText(value);
}

std::string NumberText::Scientific(double value) {
    if (const char* text = NonFinite(value)) return text;
    if (value == 0) return std::signbit(value) ? "-0e+00" : "0e+00";
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    return ScientificForm(std::signbit(value), digits, exponent);
}

std::string NumberText::Fixed(double value, int decimals) {
    if (const char* text = NonFinite(value)) return text;
    // printf treats a negative precision as absent and would write six decimals.
    if (decimals < 0) decimals = 0;
    // The first call writes nothing and returns the length without the terminator.
    const int size = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    if (size <= 0) return Shortest(value);
    std::vector<char> out(static_cast<std::size_t>(size) + 1);
    std::snprintf(out.data(), out.size(), "%.*f", decimals, value);
    return std::string(out.data(), static_cast<std::size_t>(size));
}

std::errc NumberText::Parse(std::string_view text, double& value, std::size_t* end) {
    return ParseNumber(text, value, end);
}

std::errc NumberText::Parse(std::string_view text, float& value, std::size_t* end) {
    return ParseNumber(text, value, end);
}

} // namespace platform
