// UTF-8 helpers for UI text (decoding for layout, editing in text fields). Any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::utf8 {

// Code points of `s`; malformed bytes become U+FFFD.
inline std::vector<char32_t> Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) cp = c;
        else if ((c >> 5) == 0x6) { extra = 1; cp = c & 0x1F; }
        else if ((c >> 4) == 0xE) { extra = 2; cp = c & 0x0F; }
        else if ((c >> 3) == 0x1E) { extra = 3; cp = c & 0x07; }
        else { out.push_back(0xFFFD); ++i; continue; }
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

inline size_t CountCodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Removes the last code point (a whole multi-byte sequence).
inline void PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;
    }
}

// The first `count` code points of `s`.
inline std::string Prefix(std::string_view s, size_t count) {
    size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (n == count) break;
            ++n;
        }
    }
    return std::string(s.substr(0, i));
}

} // namespace platform::utf8
