#include "platform/math/SystemRandom.h"

#include <climits>

namespace platform {

SystemRandom::SystemRandom(int seed) {
    // Each word derived from the last with a full-period LCG step: no word is left at zero
    // after a zero seed, and nearby seeds give unrelated streams after a few draws.
    _state.s[0] = static_cast<std::uint32_t>(seed);
    for (int i = 1; i < 4; ++i) _state.s[i] = _state.s[i - 1] * 1812433253u + 1u;
}

std::uint32_t SystemRandom::NextUInt() {
    std::uint32_t* s = _state.s;
    std::uint32_t t = s[0] ^ (s[0] << 11);
    s[0] = s[1];
    s[1] = s[2];
    s[2] = s[3];
    s[3] = s[3] ^ (s[3] >> 19) ^ (t ^ (t >> 8));
    return s[3];
}

int SystemRandom::Next() {
    for (;;) {
        std::uint32_t v = NextUInt() >> 1;
        if (v != static_cast<std::uint32_t>(INT_MAX)) return static_cast<int>(v);
    }
}

int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift maps 32 bits onto the span without the low-bit bias of modulo.
    auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(NextUInt()) * span) >> 32);
    return static_cast<int>(minInclusive + offset);
}

double SystemRandom::NextDouble() {
    std::uint64_t hi = NextUInt() >> 5, lo = NextUInt() >> 6; // 27 + 26 = 53 bits of mantissa
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

} // namespace platform
