// Outside text (remote keys and values, preference keys, messages of other code) made safe for a
// line-based log or listing: control characters shown as escapes, and a cut at a length. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class TextEscape {
public:
    // "\n", "\r", "\t" for those; "\xHH" for the other bytes below 0x20 and for 0x7F. Everything
    // else (UTF-8 included) stays as it is, so one value is one line.
    static std::string ControlCharacters(std::string_view text);
    // At most `maxBytes` of `text`, cut before a UTF-8 sequence that would not fit, followed by
    // " [cut: N bytes in all]" when anything was left out.
    static std::string Cut(std::string_view text, std::size_t maxBytes);
};

} // namespace platform
