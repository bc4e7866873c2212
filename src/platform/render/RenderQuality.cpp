/*
 * Turns frame timings into tier changes. OnFrame keeps a sliding list of recent frames and lowers
 * _tier one step when their median is over budget. Configure ends in either Force or
 * StartAdaptive; both drop the recorded frames and set _windowStart to -1, so timing begins afresh
 * with the next frame.
 */
#include "platform/render/RenderQuality.h"

#include <algorithm>
#include <vector>

namespace platform {

const char* RenderQuality::Name(QualityTier tier) {
    switch (tier) {
    case QualityTier::High:
        return "high";
    case QualityTier::Medium:
        return "medium";
    case QualityTier::Low:
        return "low";
    case QualityTier::Lowest:
        return "lowest";
    }
    return "high";
}

std::optional<QualityTier> RenderQuality::Parse(const std::string& name) {
    for (QualityTier t : {QualityTier::High, QualityTier::Medium, QualityTier::Low, QualityTier::Lowest})
        if (name == Name(t)) return t;
    return std::nullopt;
}

const char* RenderQuality::Names() {
    return "high, medium, low or lowest";
}

void RenderQuality::Configure(std::optional<QualityTier> forced, bool adaptive) {
    if (forced)
        Force(*forced);
    else if (adaptive)
        StartAdaptive();
    else
        Force(QualityTier::High);
}

void RenderQuality::Force(QualityTier tier) {
    _tier = tier;
    _adaptive = false;
    _frames.clear();
    _windowStart = -1;
}

void RenderQuality::StartAdaptive() {
    _tier = QualityTier::High;
    _adaptive = true;
    _frames.clear();
    _windowStart = -1;
}

bool RenderQuality::OnFrame(double now, double seconds) {
    if (!_adaptive || _tier == QualityTier::Lowest) return false;
    // The window opens where the first frame began, not where it ended: now = 10.02 with seconds =
    // 0.02 opens it at 10.0.
    if (_windowStart < 0) _windowStart = now - seconds;
    _frames.emplace_back(now, seconds);
    while (!_frames.empty() && _frames.front().first < now - WINDOW)
        _frames.pop_front();
    // A verdict needs a whole window of frames at this tier.
    if (now - _windowStart < WINDOW) return false;
    std::vector<double> durations;
    durations.reserve(_frames.size());
    for (auto& f : _frames)
        durations.push_back(f.second);
    // The upper median: 100 frames give index 50, the 51st shortest. The list can't be empty, as
    // the frame just added ends at now and survives the trim.
    auto mid = durations.begin() + std::ptrdiff_t(durations.size() / 2);
    std::nth_element(durations.begin(), mid, durations.end());
    if (*mid <= FRAME_BUDGET) return false;
    _tier = QualityTier(int(_tier) - 1);
    // The next verdict looks only at frames drawn at the new tier.
    _frames.clear();
    _windowStart = now;
    return true;
}

} // namespace platform
