// Perlin noise through stb_perlin (the implementation comes with Debian's libstb).
#include "platform/math/Noise.h"

#include <stb_perlin.h>

namespace platform {

float PerlinNoise3(float x, float y, float z) {
    return stb_perlin_noise3(x, y, z, 0, 0, 0);
}

} // namespace platform
