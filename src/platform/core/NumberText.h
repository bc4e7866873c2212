// Floating-point numbers to and from text without the standard library's floating-point
// to_chars/from_chars, which not every toolchain the game ships with has. Output matches their
// default form: the shortest digits that read back as the same value, fixed or scientific
// whichever is shorter ("0.1", "1e+20", "1e-05"). Stateless, any thread.
#pragma once

#include <string>
#include <string_view>
#include <system_error>

namespace platform {

class NumberText {
public:
    // Shortest round-trip text, as to_chars(first, last, value) writes it. NaN and infinities
    // give "nan", "inf" and "-inf".
    static std::string Shortest(double value);
    static std::string Shortest(float value);
    // Shortest round-trip digits always in scientific form ("1.5e-07", "1e+00").
    static std::string Scientific(double value);
    // Exactly `decimals` digits after the point, correctly rounded ("%.*f").
    static std::string Fixed(double value, int decimals);

    // As from_chars(first, last, value) in the general format: an optional '-', digits with an
    // optional '.' fraction and exponent, or "inf"/"infinity"/"nan" in any case; no white space,
    // no '+'. Reads the longest such prefix; `*end` is where it stopped. Out of range gives
    // std::errc::result_out_of_range and leaves `value` alone; no number gives invalid_argument.
    static std::errc Parse(std::string_view text, double& value, std::size_t* end = nullptr);
    static std::errc Parse(std::string_view text, float& value, std::size_t* end = nullptr);
};

} // namespace platform
