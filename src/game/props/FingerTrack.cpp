#include "game/props/FingerTrack.h"

#include <algorithm>
#include <cmath>

namespace {
// Reports closer than this in time are the same moment (times are sums of frame lengths).
constexpr double SAME_TIME = 1e-6;
} // namespace

using platform::Vector3;

void FingerTrack::Reset(Vector3 point, double time) {
    _newest = 0;
    _count = 1;
    _points[0] = point;
    _times[0] = time;
}

void FingerTrack::Add(Vector3 point, double time) {
    if (_count > 0 && time <= _times[Index(0)]) {
        _points[Index(0)] = point;
        return;
    }
    _newest = (_newest + 1) % KEPT;
    _points[_newest] = point;
    _times[_newest] = time;
    _count = std::min(_count + 1, KEPT);
}

Vector3 FingerTrack::At(double time, double maxAhead) const {
    if (_count == 0) return Vector3::zero();
    if (_count == 1) return _points[Index(0)];
    // At a report's own time, exactly what was reported.
    for (std::size_t back = 0; back < _count; ++back)
        if (std::abs(time - _times[Index(back)]) < SAME_TIME) return _points[Index(back)];
    if (time >= _times[Index(0)]) {
        // Past the newest report: along the newest stretch, not far.
        const double t0 = _times[Index(1)], t1 = _times[Index(0)];
        const double ahead = std::min(time - t1, maxAhead);
        const Vector3 velocity = (_points[Index(0)] - _points[Index(1)]) / static_cast<float>(t1 - t0);
        return _points[Index(0)] + velocity * static_cast<float>(ahead);
    }
    for (std::size_t back = 1; back < _count; ++back) {
        const double t0 = _times[Index(back)];
        if (time < t0) continue;
        const double t1 = _times[Index(back - 1)];
        const float share = static_cast<float>((time - t0) / (t1 - t0));
        return Vector3::LerpUnclamped(_points[Index(back)], _points[Index(back - 1)], share);
    }
    return _points[Index(_count - 1)];
}
