/*
 * Copies outside text into new strings, byte by byte when escaping and at a sequence boundary when
 * cutting.
 */
#include "platform/core/TextEscape.h"

namespace platform {

std::string TextEscape::ControlCharacters(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Plain char may be signed; UTF-8 bytes from 0x80 up would then be negative and fail the
        // 0x20 test.
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c != 0x7F) {
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TextEscape::Cut(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[end] is the first byte dropped: "é" (C3 A9) with maxBytes 1 backs up to 0, leaving only
    // the note.
    std::size_t end = maxBytes;
    // Back to the start of a sequence: continuation bytes are 10xxxxxx.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return std::string(text.substr(0, end)) + " [cut: " + std::to_string(text.size()) + " bytes in all]";
}

} // namespace platform
