// The sound of one Engine: opens the device on the first Play, keeps the enabled sources and
// moves their play positions by real time in phase 1 of each frame. A device that cannot be
// opened leaves the engine silent with one warning and every source keeps its state.
//
// Its limiter keeps the mix below full scale, since not every device has one of its own (the
// browser's has not). From the clips, play positions and volumes it knows the loudest sample
// each playing voice can reach around where it plays; while their sum would pass MixCeiling,
// a gain on the listener takes the whole mix down. The gain drops at once, before a louder
// voice reaches the device, and comes back over a fraction of a second. One voice at an
// ordinary level, and the music alone, are never touched.
// Main thread only.
#pragma once

#include "platform/core/Engine.h"

#include <memory>
#include <vector>

namespace platform {

class AudioBackend;
class AudioSource;

enum class AudioOutput {
    Auto = 0,     // the default device on the monotonic clock; OpenAL's null driver on a virtual one
    None = 1,     // no device at all
    Null = 2,     // OpenAL's null driver: mixes into nothing
    Default = 3,  // the system's default output
    Loopback = 4, // OpenAL mixing only when asked (benchmarks, output checks)
};

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    static AudioSystem* Current();
    // Output of engines created from now on.
    static void SetOutput(AudioOutput output);
    static AudioOutput Output();

    // The back end, opened on first use.
    AudioBackend& Backend();
    bool BackendOpen() const { return _backend != nullptr; }

    // The loudest one output channel may get: -1.5 dB below full scale, room for the resampler.
    static constexpr float MixCeiling = 0.84f;
    // The window of a voice's clip its peak is taken from, in seconds of play around the
    // position kept here: the device may be a little behind or ahead of it, and the gain set
    // now holds until the next frame, which may be a slow one (a level loading).
    static constexpr double PeakLookBehind = 0.15;
    static constexpr double PeakLookAhead = 0.5;
    // Time constant of the limiter's gain coming back up.
    static constexpr double LimiterRelease = 0.25;

    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return _listenerPaused; }
    void SetListenerPaused(bool paused);
    int ListenerCount() const { return _listeners; }

    int SourceCount() const { return static_cast<int>(_sources.size()); }
    int PlayingCount() const;

    // The limiter's gain, on top of the listener volume (1: not limiting).
    float LimiterGain() const { return _limiterGain; }
    // The most the playing voices can add up to on one output channel in their peak windows,
    // before the listener volume and the limiter.
    float MixPeakBound() const;
    // A playing source got louder (started, resumed, turned up): the gain drops now if it must.
    void Limit();
    // The engine clock's time now (sources note when they start, which may be late in a frame).
    double Now() const;

    void PollEvents() override;

    // Sources and listeners, while enabled.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ListenerEnabled(bool enabled);

private:
    void OpenBackend();
    void ApplyPause();
    float LimiterTarget() const;
    void PushListenerGain();

    Engine& _engine;
    AudioOutput _output;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    float _listenerVolume = 1;
    float _limiterGain = 1;
    float _pushedListenerGain = -1; // what the back end was last given
    bool _listenerPaused = false;
    bool _appPaused = false;
    int _listeners = 0;
    bool _warnedListeners = false;
};

// True once the module is registered; the program's module list names it so every link keeps it.
extern const bool AUDIO_MODULE;

} // namespace platform
