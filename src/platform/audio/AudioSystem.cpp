/*
 * Holds one engine's sound: the back end, the enabled sources, and the master volume and pause.
 * The back end opens when first asked for, and a silent one takes its place if that fails, so
 * callers always get a usable reference. Each frame PollEvents picks up a change in the app's
 * pause state and, unless paused, advances the sources by unscaled time. Sources and listeners
 * report themselves as they are enabled and disabled.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"

#include <algorithm>

namespace platform {

namespace {

AudioOutput g_output = AudioOutput::Auto;

// Runs during static initialisation, so each engine can build its own AudioSystem from the factory
// without naming this class.
const bool REGISTERED = EngineModule::Register("audio", ModuleOrder::Audio,
                                               [](Engine& e) { return std::make_unique<AudioSystem>(e); });

} // namespace

AudioSystem::AudioSystem(Engine& engine) : _engine(engine), _output(g_output) {
    (void)REGISTERED;
    // Settles Auto once, at construction: a virtual clock gets the null driver, any other clock
    // the default device.
    if (_output == AudioOutput::Auto)
        _output = dynamic_cast<VirtualClock*>(&engine.GetClock()) ? AudioOutput::Null : AudioOutput::Default;
}

// Every object, and so every registered source, is gone before the engine's systems.
AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetOutput(AudioOutput output) { g_output = output; }
AudioOutput AudioSystem::Output() { return g_output; }

AudioBackend& AudioSystem::Backend() {
    // Opening late means an engine that never plays a sound never opens a device.
    if (!_backend) OpenBackend();
    return *_backend;
}

void AudioSystem::OpenBackend() {
    std::string error;
    switch (_output) {
    case AudioOutput::Null:
        _backend = CreateAudioBackend(AudioDevice::Null, &error);
        break;
    case AudioOutput::Default:
        _backend = CreateAudioBackend(AudioDevice::Default, &error);
        break;
    case AudioOutput::Loopback:
        _backend = CreateAudioBackend(AudioDevice::Loopback, &error);
        break;
    // None lands here with no error text, so the silent back end below is chosen without a
    // warning.
    default: break;
    }
    if (!_backend) {
        if (!error.empty()) Debug::LogWarning("No sound: " + error + "; playing on silently");
        _backend = std::make_unique<NullAudioBackend>();
    }
    // Volume and pause may have been set before there was a back end, when their setters could
    // only store them, so both are applied now.
    _backend->SetListenerGain(_listenerVolume);
    ApplyPause();
}

void AudioSystem::SetListenerVolume(float volume) {
    _listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_backend) _backend->SetListenerGain(_listenerVolume);
}

void AudioSystem::SetListenerPaused(bool paused) {
    _listenerPaused = paused;
    ApplyPause();
}

void AudioSystem::ApplyPause() {
    // Either reason is enough to pause: returning to the app does not resume sound while the
    // listener is still paused.
    if (_backend) _backend->SetPaused(_listenerPaused || _appPaused);
}

int AudioSystem::PlayingCount() const {
    // Counts by state, so sources held by a listener or app pause are still included.
    return static_cast<int>(std::count_if(_sources.begin(), _sources.end(), [](auto* s) { return s->IsPlaying(); }));
}

void AudioSystem::PollEvents() {
    // A phone in the background is silent and its sounds wait where they were.
    if (Application::IsPaused() != _appPaused) {
        _appPaused = Application::IsPaused();
        ApplyPause();
    }
    // Positions must stand still while the device is paused, or they would run ahead of what is
    // heard.
    if (_listenerPaused || _appPaused) return;
    double dt = _engine.GetTime().unscaledDeltaTime;
    if (dt <= 0) return;
    // By index: a source that stops may run code that adds or removes sources.
    for (size_t i = 0; i < _sources.size(); ++i) _sources[i]->Advance(dt);
}

void AudioSystem::Register(AudioSource* source) {
    // A source listed twice would advance twice per frame and play through at double speed.
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(_sources, source); }

void AudioSystem::ListenerEnabled(bool enabled) {
    _listeners += enabled ? 1 : -1;
    // Warns once per system, however often the count passes 1 again.
    if (_listeners > 1 && !_warnedListeners) {
        _warnedListeners = true;
        Debug::LogWarning("There are " + std::to_string(_listeners) +
                          " audio listeners in the scene; there should be exactly one");
    }
}

} // namespace platform
