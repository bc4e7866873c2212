// The retry back-off every ad controller applies to failed loads: after the n-th consecutive
// failure (n from 1) the next load waits 2^min(LoadFailedRetryAttempts, n) seconds, so with the
// default cap of 6: 2, 4, 8, 16, 32, 64, 64, ... Main thread only.
#pragma once

#include "platform/core/Component.h"

#include <cstdint>
#include <functional>

namespace VarkoGames::VarkoAdsManager::API {

struct LoadRetry {
    // Seconds before the next attempt; at least 1 (a failure count of 0 or less waits 2^0).
    static double DelaySeconds(std::int32_t loadFailedRetryAttempts, std::int32_t consecutiveFailures);
    // Runs `load` on `owner` after the back-off, counted in game time (scaled, stopped while
    // paused) or, for `realTime`, real time. Dies with the owner. Returns the delay.
    static double Schedule(platform::Component* owner, std::int32_t loadFailedRetryAttempts,
                           std::int32_t consecutiveFailures, bool realTime, std::function<void()> load);
};

} // namespace VarkoGames::VarkoAdsManager::API
