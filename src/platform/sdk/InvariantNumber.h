// Culture-independent number text: parsing of configuration values and the default and fixed
// text forms of numbers that analytics and attribution events carry. Stateless, any thread.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::sdk {

// A text that is not the number (or boolean) it was read as.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvariantNumber {
public:
    // Optional white space around, an optional sign, decimal digits. Throws FormatError, also
    // for values outside the 64-bit range.
    static std::int64_t ParseInt64(std::string_view text);
    // Optional white space around, an optional sign, digits with optional ',' group separators,
    // an optional '.' fraction and exponent; "Infinity" and "NaN" in any letter case. Values
    // beyond the double range read as infinities. Throws FormatError.
    static double ParseDouble(std::string_view text);

    // The shortest text that reads back as the same double, "E+XX" exponents below 1e-4 and
    // from 1e15 on ("0.1", "1E-05", "1E+15"); "NaN", "Infinity", "-Infinity".
    static std::string Text(double value);
    // Exactly `decimals` digits after a '.' ("0.0000000" has seven), rounded.
    static std::string Fixed(double value, int decimals);
};

} // namespace platform::sdk
