// A time-out in real seconds for the ad layer's polling waits. Counting loop iterations made a
// wait of N steps last N frames at least, so 5 s at 30 fps took far longer; a deadline on the
// engine's real clock lasts its time at any frame rate, within one frame. Main thread only.
#pragma once

#include "platform/core/Time.h"

#include <algorithm>

namespace VarkoGames::VarkoAdsManager::API {

class RealDeadline {
public:
    explicit RealDeadline(double seconds) : _until(Now() + seconds) {}

    bool Passed() const { return Now() + 1e-6 >= _until; }
    double Remaining() const { return std::max(0.0, _until - Now()); }
    // The next poll's wait: `step`, or what is left when that is less, so the wait ends on time.
    double Step(double step) const { return std::min(step, Remaining()); }

private:
    static double Now() { return platform::Time::RealtimeSinceStartupAsDouble(); }
    double _until;
};

} // namespace VarkoGames::VarkoAdsManager::API
