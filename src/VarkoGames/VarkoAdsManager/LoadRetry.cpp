/*
 * Turns a count of failed loads into a power-of-two wait and passes the load, with that wait, to
 * the owning component's Invoke.
 */
#include "VarkoGames/VarkoAdsManager/LoadRetry.h"

#include <algorithm>
#include <cmath>

namespace VarkoGames::VarkoAdsManager::API {

double LoadRetry::DelaySeconds(std::int32_t loadFailedRetryAttempts, std::int32_t consecutiveFailures) {
    // With a cap of 6, 3 failures give exponent 3 (8 seconds) and 9 failures give 6 (64 seconds);
    // a negative cap or count becomes 0.
    const std::int32_t exponent = std::max<std::int32_t>(0, std::min(loadFailedRetryAttempts, consecutiveFailures));
    // A cap far past anything useful still gives a finite wait.
    return std::ldexp(1.0, std::min<std::int32_t>(exponent, 30));
}

double LoadRetry::Schedule(platform::Component* owner, std::int32_t loadFailedRetryAttempts,
                           std::int32_t consecutiveFailures, bool realTime, std::function<void()> load) {
    const double delay = DelaySeconds(loadFailedRetryAttempts, consecutiveFailures);
    // Without an owner or a load nothing is scheduled, yet the delay is still returned.
    if (owner && load) owner->Invoke(std::move(load), static_cast<float>(delay), realTime);
    return delay;
}

} // namespace VarkoGames::VarkoAdsManager::API
