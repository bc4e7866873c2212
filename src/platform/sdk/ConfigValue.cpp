/*
 * Converts the stored text anew on every call, passing numbers to InvariantNumber and matching
 * booleans against fixed word lists.
 */
#include "platform/sdk/ConfigValue.h"

#include "platform/sdk/InvariantNumber.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform::sdk {

std::int64_t ConfigValue::LongValue() const {
    // Tested before parsing because an empty text is not a number. A fetched or default empty text
    // therefore throws here, while BooleanValue reads it as false.
    if (_source == ValueSource::StaticValue) return 0;
    return InvariantNumber::ParseInt64(_data);
}

double ConfigValue::DoubleValue() const {
    if (_source == ValueSource::StaticValue) return 0;
    return InvariantNumber::ParseDouble(_data);
}

bool ConfigValue::BooleanValue() const {
    if (_source == ValueSource::StaticValue) return false;
    std::string lower = _data;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Only ASCII letters are folded and nothing is trimmed, so "TRUE" matches but " true"
        // throws.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    static constexpr std::array<std::string_view, 6> TRUE_TEXTS{"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 7> FALSE_TEXTS{"0", "false", "f", "no", "n", "off", ""};
    if (std::find(TRUE_TEXTS.begin(), TRUE_TEXTS.end(), lower) != TRUE_TEXTS.end()) return true;
    if (std::find(FALSE_TEXTS.begin(), FALSE_TEXTS.end(), lower) != FALSE_TEXTS.end()) return false;
    throw FormatError("'" + _data + "' is not a boolean");
}

} // namespace platform::sdk
