/*
 * Runs the sound of one engine: it opens a back end on first use, moves the registered sources by
 * real time each frame, and keeps the summed mix under a ceiling. The gain sent to the device is
 * the listener volume times a limiter gain. That limiter gain drops at once, either in Limit when
 * a source is about to get louder or in the frame update, and recovers gradually only in the frame
 * update. Two separate pauses, the listener's and the app's, hold both the device and the play
 * positions.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

AudioOutput g_output = AudioOutput::Auto;

} // namespace

// Before the tweens that fade its volumes.
const bool AUDIO_MODULE = EngineModule::Register("audio", EnginePhase::Devices, 0,
                                                 [](Engine& e) { return std::make_unique<AudioSystem>(e); });

// Auto becomes the null driver under a VirtualClock and the default device otherwise. The choice
// is copied here, so a later SetOutput affects the next system and not this one.
AudioSystem::AudioSystem(Engine& engine) : _engine(engine), _output(g_output) {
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

// The reference is valid even when no device opens, because OpenBackend falls back to the silent
// back end.
AudioBackend& AudioSystem::Backend() {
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
    default: break;
    }
    if (!_backend) {
        if (!error.empty()) Debug::LogWarning("No sound: " + error + "; playing on silently");
        _backend = std::make_unique<NullAudioBackend>();
    }
    // The gain is not negative, so -1 forces the push to a newly opened back end.
    _pushedListenerGain = -1;
    PushListenerGain();
    ApplyPause();
}

void AudioSystem::SetListenerVolume(float volume) {
    _listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    // A raised volume may need a lower limiter gain at once. The min keeps a lowered volume from
    // raising that gain, which is left to the release in PollEvents.
    _limiterGain = std::min(_limiterGain, LimiterTarget());
    PushListenerGain();
}

void AudioSystem::PushListenerGain() {
    if (!_backend) return;
    float gain = _listenerVolume * _limiterGain;
    // Each frame of a slow release moves it a little; the device need not hear every step.
    if (std::fabs(gain - _pushedListenerGain) < 1e-4f) return;
    // Recorded only when sent, so skipped small steps add up until the difference is large enough
    // to send.
    _pushedListenerGain = gain;
    _backend->SetListenerGain(gain);
}

// Adds the peaks as if they all landed at the same instant, the worst case. Volumes 1 and 0.5 with
// peaks 0.8 and 0.6 give 1.1 at channel gain 1. The window scales with pitch because a source at
// pitch 2 covers two seconds of clip in one.
float AudioSystem::MixPeakBound() const {
    float sum = 0;
    for (const AudioSource* s : _sources) {
        const AudioClipPtr& clip = s->Clip();
        if (!s->IsPlaying() || s->Mute() || !clip) continue;
        double t = s->Time(), pitch = std::max(0.0f, s->Pitch());
        float peak = clip->Peak(t - PeakLookBehind * pitch, t + PeakLookAhead * pitch, s->Loop());
        sum += s->Volume() * peak * (_backend ? _backend->ChannelGain(clip->Channels()) : 1.0f);
    }
    return sum;
}

// A loudest value of twice MixCeiling gives 0.5; a mix under the ceiling, silence included, gives
// 1 without a division.
float AudioSystem::LimiterTarget() const {
    float loudest = _listenerVolume * MixPeakBound();
    return loudest > MixCeiling ? MixCeiling / loudest : 1.0f;
}

void AudioSystem::Limit() {
    float target = LimiterTarget();
    if (target >= _limiterGain) return;
    _limiterGain = target;
    PushListenerGain();
}

double AudioSystem::Now() const {
    return _engine.GetClock().Now();
}

void AudioSystem::SetListenerPaused(bool paused) {
    _listenerPaused = paused;
    ApplyPause();
}

// Either pause is enough, so ending one leaves the sound held while the other lasts.
void AudioSystem::ApplyPause() {
    if (_backend) _backend->SetPaused(_listenerPaused || _appPaused);
}

int AudioSystem::PlayingCount() const {
    return static_cast<int>(std::count_if(_sources.begin(), _sources.end(), [](auto* s) { return s->IsPlaying(); }));
}

void AudioSystem::PollEvents() {
    // A phone in the background is silent and its sounds wait where they were.
    if (Application::IsPaused() != _appPaused) {
        _appPaused = Application::IsPaused();
        ApplyPause();
    }
    if (_listenerPaused || _appPaused) return;
    double dt = _engine.GetTime().unscaledDeltaTime;
    if (dt <= 0) return;
    // By index: a source that stops may run code that adds or removes sources.
    double now = Now();
    for (size_t i = 0; i < _sources.size(); ++i)
        _sources[i]->Advance(dt, now);
    // Measured after the sources have moved, so the peaks are those around their new positions. A
    // higher target is approached by 1 - exp(-dt / LimiterRelease) of the gap, about 63% when dt
    // equals LimiterRelease, which makes the recovery independent of the frame rate.
    float target = LimiterTarget();
    if (target < _limiterGain)
        _limiterGain = target;
    else if (target - _limiterGain < 1e-3f)
        _limiterGain = target; // the last step, so the gain ends exactly where it should
    else
        _limiterGain += (target - _limiterGain) * static_cast<float>(1 - std::exp(-dt / LimiterRelease));
    PushListenerGain();
}

// A repeated call is ignored, since a source listed twice would be advanced and counted in the mix
// twice.
void AudioSystem::Register(AudioSource* source) {
    if (std::find(_sources.begin(), _sources.end(), source) == _sources.end()) _sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) { std::erase(_sources, source); }

void AudioSystem::ListenerEnabled(bool enabled) {
    _listeners += enabled ? 1 : -1;
    if (_listeners > 1 && !_warnedListeners) {
        _warnedListeners = true;
        Debug::LogWarning("There are " + std::to_string(_listeners) +
                          " audio listeners in the scene; there should be exactly one");
    }
}

} // namespace platform
