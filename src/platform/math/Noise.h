// Smooth gradient noise (Perlin), for shakes and wobbles. Implemented in backend/stb.
#pragma once

namespace platform {

// In about [-1, 1]; zero on integer lattice points; repeats every 256 units.
float PerlinNoise3(float x, float y, float z);

} // namespace platform
