#include "platform/sdk/EventNameRules.h"

namespace platform::sdk {

namespace {
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsWordChar(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}
} // namespace

std::size_t EventNameRules::Length(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n; // a lead byte starts a character
        if (c >= 0xF0) ++n;          // beyond the basic plane: a surrogate pair
    }
    return n;
}

bool EventNameRules::MatchesNamePattern(const std::string& name) {
    if (name.size() < 2 || !IsAsciiLetter(name[0])) return false;
    for (std::size_t i = 1; i < name.size(); ++i)
        if (!IsWordChar(name[i])) return false;
    return true;
}

} // namespace platform::sdk
