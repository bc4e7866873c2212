/*
 * Reads and writes numbers in one fixed notation, with '.' for decimals and ',' for groups. The
 * parsers trim whitespace, check the text by hand and throw FormatError quoting the untrimmed
 * input. ParseDouble rewrites its input into a plainer form for NumberText, while Text goes the
 * other way and lays out digits taken from NumberText's scientific form.
 */
#include "platform/sdk/InvariantNumber.h"

#include "platform/core/NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace platform::sdk {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Returns a view into the caller's characters; text of spaces alone becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

[[noreturn]] void Fail(std::string_view text, const char* what) {
    throw FormatError("'" + std::string(text) + "' is not " + what);
}

} // namespace

std::int64_t InvariantNumber::ParseInt64(std::string_view text) {
    std::string_view s = Trim(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Rejects blank input and a lone sign.
    if (s.empty()) Fail(text, "an integer");
    // Accumulated as a negative number so the minimum value fits.
    std::int64_t value = 0;
    constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();
    for (char c : s) {
        if (c < '0' || c > '9') Fail(text, "an integer");
        int digit = c - '0';
        // Checks before multiplying, since signed overflow is undefined. Division rounds toward
        // zero, so the limit is exact: after 922337203685477580 a final 8 still passes and a 9
        // fails.
        if (value < (MIN + digit) / 10) Fail(text, "a 64-bit integer");
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 is accepted only with a
        // minus sign.
        if (value == MIN) Fail(text, "a 64-bit integer");
        value = -value;
    }
    return value;
}

double InvariantNumber::ParseDouble(std::string_view text) {
    std::string_view s = Trim(text);
    std::string_view body = s;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (EqualsIgnoreCase(body, "infinity")) return negative ? -HUGE_VAL : HUGE_VAL;
    if (EqualsIgnoreCase(body, "nan")) return std::numeric_limits<double>::quiet_NaN();

    // Rebuilt without group separators for the number reader, which takes no '+' and no ','.
    std::string plain;
    plain.reserve(body.size() + 1);
    if (negative) plain.push_back('-');
    size_t i = 0;
    bool digits = false;
    // Separators may stand anywhere after the first digit and group sizes are not checked:
    // "1,2,34" reads as 1234, while ",5" fails.
    while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || (body[i] == ',' && digits))) {
        if (body[i] != ',') plain.push_back(body[i]);
        digits = true;
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        plain.push_back('.');
        ++i;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            plain.push_back(body[i++]);
            digits = true;
        }
    }
    // The flag covers both sides of the point, so one side may be empty but a lone "." fails.
    if (!digits) Fail(text, "a number");
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) plain.push_back(body[i++]);
        bool exponentDigits = false;
        while (i < body.size() && body[i] >= '0' && body[i] <= '9') {
            plain.push_back(body[i++]);
            exponentDigits = true;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" fail.
        if (!exponentDigits) Fail(text, "a number");
    }
    // Anything left over is an error, such as the second comma group in "1.2,3".
    if (i != body.size()) Fail(text, "a number");

    double value = 0;
    std::size_t end = 0;
    auto ec = NumberText::Parse(plain, value, &end);
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero, too large to an infinity; strtod tells which.
        return std::strtod(plain.c_str(), nullptr);
    }
    if (ec != std::errc() || end != plain.size()) Fail(text, "a number");
    return value;
}

std::string InvariantNumber::Text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Zero is settled here so that its sign survives as "-0".
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // Shortest round-trip digits in scientific form, then laid out by the decimal exponent.
    std::string sci = NumberText::Scientific(value);
    size_t e = sci.find('e');
    // 1234.5 in scientific form is 1.2345e+03: exponent 3, and the digits below become 12345.
    int exponent = std::atoi(sci.c_str() + e + 1);
    std::string mantissa = sci.substr(0, e);
    bool negative = mantissa[0] == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits.push_back(c);

    std::string out = negative ? "-" : "";
    // Plain layout covers exponents -4 to 14: 0.0001 stays as it is, 0.00001 becomes "1E-05" and
    // 1e15 becomes "1E+15".
    if (exponent < -4 || exponent >= 15) {
        out.push_back(digits[0]);
        if (digits.size() > 1) out.append(".").append(digits, 1);
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out.append(exp);
    }
    // 0.0015 has exponent -3 and digits 15, so two zeros go between the point and the digits.
    if (exponent < 0) return out.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    const size_t intDigits = static_cast<size_t>(exponent) + 1;
    // 1200 has digits 12 and four integer places, so two zeros are appended.
    if (digits.size() <= intDigits) return out.append(digits).append(intDigits - digits.size(), '0');
    // 12.5 has digits 125 and two integer places, so the point goes after the 12.
    return out.append(digits, 0, intDigits).append(".").append(digits, intDigits);
}

// Infinities and NaN use the same words as Text; only finite values reach NumberText.
std::string InvariantNumber::Fixed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return NumberText::Fixed(value, decimals);
}

} // namespace platform::sdk
