// Numbers in log lines and labels as the game prints them: the shortest text that reads back as the
// same float ("1", "0.2", "12.5"), never a locale's comma. Any thread.
#pragma once

#include <charconv>
#include <string>

inline std::string FloatText(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}
