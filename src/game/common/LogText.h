// Numbers in log lines and labels as the game prints them: the shortest text that reads back as the
// same float ("1", "0.2", "12.5"), never a locale's comma. Any thread.
#pragma once

#include "platform/core/NumberText.h"

#include <string>

inline std::string FloatText(float value) {
    return platform::NumberText::Shortest(value);
}
