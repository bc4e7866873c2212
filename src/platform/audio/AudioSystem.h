// The sound of one Engine: opens the device on the first Play, keeps the enabled sources and
// moves their play positions by real time in phase 1 of each frame. A device that cannot be
// opened leaves the engine silent with one warning and every source keeps its state.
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

    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return _listenerPaused; }
    void SetListenerPaused(bool paused);
    int ListenerCount() const { return _listeners; }

    int SourceCount() const { return static_cast<int>(_sources.size()); }
    int PlayingCount() const;

    void PollEvents() override;

    // Sources and listeners, while enabled.
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    void ListenerEnabled(bool enabled);

private:
    void OpenBackend();
    void ApplyPause();

    Engine& _engine;
    AudioOutput _output;
    std::unique_ptr<AudioBackend> _backend;
    std::vector<AudioSource*> _sources;
    float _listenerVolume = 1;
    bool _listenerPaused = false;
    bool _appPaused = false;
    int _listeners = 0;
    bool _warnedListeners = false;
};

} // namespace platform
