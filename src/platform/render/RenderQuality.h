// How much the renderer spends per frame, as one of four tiers, and the rule that picks it: a
// run starts at `high` and steps down one tier whenever the median frame of the last 2 s is over
// budget, never back up. A forced tier (flag, settings key, page URL) stays put, and so does an
// adaptive one switched off (headless runs, screenshots, tests), so pictures repeat.
// Owned by the render system; main thread only.
//
//   tier     shadows          render scale
//   high     soft (4 taps)    1
//   medium   hard (1 tap)     1
//   low      none             1
//   lowest   none             0.75
#pragma once

#include <deque>
#include <optional>
#include <string>

namespace platform {

enum class QualityTier { Lowest = 0, Low = 1, Medium = 2, High = 3 };

class RenderQuality {
public:
    // A 60 Hz display's frame with some slack for the odd late one; seconds.
    static constexpr double FRAME_BUDGET = 0.020;
    // Seconds of frames the median is taken over.
    static constexpr double WINDOW = 2.0;

    static const char* Name(QualityTier tier);
    // "high", "medium", "low", "lowest"; nothing for any other text.
    static std::optional<QualityTier> Parse(const std::string& name);
    // The names, for error messages: "high, medium, low or lowest".
    static const char* Names();

    QualityTier Tier() const { return _tier; }
    bool Adaptive() const { return _adaptive; }
    // A run's tier: `forced` for good when given; otherwise high, stepping down only if
    // `adaptive`.
    void Configure(std::optional<QualityTier> forced, bool adaptive);
    // Stays at `tier` for the rest of the run.
    void Force(QualityTier tier);
    // Starts again at `high`, stepping down as frames tell.
    void StartAdaptive();

    // A frame that took `seconds` ended at `now` (seconds of any steady clock). True when this
    // frame stepped the tier down.
    bool OnFrame(double now, double seconds);

    bool ShadowsOn() const { return _tier >= QualityTier::Medium; }
    bool SoftShadows() const { return _tier == QualityTier::High; }
    float RenderScale() const { return _tier == QualityTier::Lowest ? 0.75f : 1.0f; }

private:
    QualityTier _tier = QualityTier::High;
    bool _adaptive = false;
    // Frames since the run started or the tier last changed: (end time, duration).
    std::deque<std::pair<double, double>> _frames;
    double _windowStart = -1;
};

} // namespace platform
