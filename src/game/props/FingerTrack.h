// The finger's path in the world while an object is held: its last few positions with the game
// times they were reported at, read back at any time between them (and a little past the newest,
// along its last motion). Plain value; main thread only.
#pragma once

#include "platform/math/Vector3.h"

#include <array>
#include <cstddef>

class FingerTrack {
public:
    // Starts a new path at `point`, reported at `time` (seconds of game time).
    void Reset(platform::Vector3 point, double time);
    // A newer report; one at the same time as the newest replaces it.
    void Add(platform::Vector3 point, double time);
    // Where the finger was at `time`: between reports on a straight line, before the oldest
    // kept at the oldest, past the newest along the newest stretch for at most `maxAhead` s.
    platform::Vector3 At(double time, double maxAhead) const;
    double NewestTime() const { return _times[Index(0)]; }

private:
    static constexpr std::size_t KEPT = 6;
    // Slot of the report `back` places before the newest.
    std::size_t Index(std::size_t back) const { return (_newest + KEPT - back) % KEPT; }

    std::array<platform::Vector3, KEPT> _points{};
    std::array<double, KEPT> _times{};
    std::size_t _newest = 0;
    std::size_t _count = 0;
};
