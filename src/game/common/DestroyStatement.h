// How a prop destroys the doll; stored in templates as its number.
#pragma once

#include <cstdint>

enum class DestroyStatement : std::int32_t {
    None = 0,
    TouchDestroy = 1,
    CollisionDestroy = 2,
    ElectricDestroy = 3,
    Explosion = 4,
    BurnDestroy = 5,
};
