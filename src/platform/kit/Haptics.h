// Device vibration by preset. A back end plays them (the browser's vibration call); without
// one, as on the desktop, each preset is counted and logged. Every preset
// played is counted either way, for tests. Process-wide; main thread only.
#pragma once

#include <memory>

namespace platform {

enum class HapticPreset {
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

class Haptics {
public:
    static constexpr int PRESET_COUNT = 9;

    // One pulse of a preset: strength 0..1 for `milliseconds`, then `pauseMs` of rest.
    struct Pulse {
        float strength;
        int milliseconds;
        int pauseMs;
    };
    // The pulses a back end plays for a preset (at most 3; count gives how many).
    struct Pattern {
        Pulse pulses[3];
        int count;
    };

    // Plays patterns on a device. Play returns false when the device could not do it (the
    // preset is then logged as if there were no device).
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual const char* Name() const = 0;
        virtual bool Play(HapticPreset preset, const Pattern& pattern) = 0;
    };

    static void Play(HapticPreset preset);
    static const Pattern& PatternOf(HapticPreset preset);
    static const char* Name(HapticPreset preset);

    // Null: no device (count and log).
    static void SetBackend(std::unique_ptr<Backend> backend);
    static bool HasBackend();

    static int PlayCount(HapticPreset preset);
    static int TotalPlayCount();
    static void ResetCounts();
};

} // namespace platform
