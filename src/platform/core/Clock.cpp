/*
 * Reads steady_clock as fractional seconds, so system time changes never turn it back.
 */
#include "platform/core/Clock.h"

#include <chrono>

namespace platform {

double MonotonicClock::Now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace platform
