// Seedable random generator owned by its user (shuffles, per-level layouts), xorshift128 inside.
// Same seed, same sequence, on every platform. Not thread-safe: one instance per thread.
#pragma once

#include <cstdint>

namespace platform {

class SystemRandom {
public:
    explicit SystemRandom(int seed);

    // Uniform in [0, 2^31 - 1).
    int Next();
    // Uniform in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Next(int minInclusive, int maxExclusive);
    // Uniform in [0, 1).
    double NextDouble();
    // Raw 32 bits.
    std::uint32_t NextUInt();

    struct State {
        std::uint32_t s[4];
    };
    State GetState() const { return _state; }
    void SetState(State state) { _state = state; }

private:
    State _state;
};

} // namespace platform
