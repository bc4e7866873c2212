/*
 * Measures real time as a sum of finished stretches plus the one still running, so stopping and
 * starting again continues the count.
 */
#include "game/tracking/EventTimeData.h"

#include "platform/core/Time.h"

#include <cmath>

namespace {
double Now() {
    return platform::Time::RealtimeSinceStartupAsDouble();
}
} // namespace

std::int64_t EventTimeData::Stopwatch::ElapsedMilliseconds() const {
    // After a finished 1.2 s and 0.3 s of a running stretch, this gives 1500 ms.
    double seconds = _elapsed + (_running ? Now() - _startedAt : 0.0);
    // A hair under a whole millisecond on the virtual clock still counts as that millisecond.
    return static_cast<std::int64_t>(std::floor(seconds * 1000.0 + 1e-6));
}

void EventTimeData::Start() {
    // A second Start is ignored; moving the start point would lose the time already run.
    if (_stopwatch._running) return;
    _stopwatch._startedAt = Now();
    _stopwatch._running = true;
}

void EventTimeData::Stop() {
    if (!_stopwatch._running) return;
    _stopwatch._elapsed += Now() - _stopwatch._startedAt;
    _stopwatch._running = false;
}

void EventTimeData::Restart() {
    _stopwatch._elapsed = 0;
    _stopwatch._startedAt = Now();
    _stopwatch._running = true;
}

// Unlike Restart, leaves the watch stopped at zero; an unfinished stretch is discarded.
void EventTimeData::Reset() {
    _stopwatch._elapsed = 0;
    _stopwatch._running = false;
}
