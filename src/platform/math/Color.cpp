/*
 * Parses hex colour strings, reporting failure through an optional flag.
 */
#include "platform/math/Color.h"

namespace platform {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Color Color::FromHex(std::string_view hex, bool* ok) {
    if (ok) *ok = false;
    if (hex.size() != 7 && hex.size() != 9) return black();
    if (hex[0] != '#') return black();
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Reads two digits per channel after the '#'. "#FF8000" gives bytes 255, 128, 0, and alpha
    // keeps its preset 255 because no digits replace it.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return black();
        bytes[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (ok) *ok = true;
    return FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

} // namespace platform
