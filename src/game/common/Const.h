// Gameplay constants shared by every gameplay class: layer names, level count, tutorial keys.
#pragma once

#include <cstdint>

struct Const {
    static constexpr const char* LayerDoll = "Doll";
    static constexpr const char* LayerObstacle = "Obstacle";
    static constexpr std::int32_t MaxLevel = 40;
    // Integer preference keys, non-zero once that tutorial level has been won.
    static constexpr const char* Tutorial_Level_1 = "Tutorial_LVL_1";
    static constexpr const char* Tutorial_Level_2 = "Tutorial_LVL_2";
    static constexpr std::int32_t TotalFreeHint = 1;
};
