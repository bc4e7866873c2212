/*
 * Keeps a play position on the engine clock and passes changes on to a back-end voice if there is
 * one, so the state moves on in the same way without a voice. OnEnable attaches the source to the
 * AudioSystem, whose frame update calls Advance; OnDisable stops and detaches it. Calls that can
 * make a playing source louder have the system's Limit run before the voice hears of them.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() { Unregister(); }

// Asks BackendOpen first because Backend() opens a back end when there is none. Clearing _system
// makes a second call, as from the destructor after OnDisable, do nothing.
void AudioSource::Unregister() {
    if (!_system) return;
    if (_voice && _system->BackendOpen()) _system->Backend().DestroyVoice(_voice);
    _voice = 0;
    _system->Unregister(this);
    _system = nullptr;
}

void AudioSource::SetClip(AudioClipPtr clip) {
    if (clip == _clip) return;
    Stop();
    // Stop returns early on a stopped source, so a start chosen by SetTime for the old clip has to
    // be cleared here.
    _time = 0;
    _clip = std::move(clip);
    if (_voice) _system->Backend().SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    PushParams();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::clamp(pitch, 0.0f, 3.0f);
    PushParams();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    PushParams();
}

void AudioSource::PushParams() {
    if (!_voice) return;
    // Lowers the master gain first, so the louder voice does not meet the old one.
    if (_state == State::Playing) _system->Limit();
    _system->Backend().SetParams(_voice, _mute ? 0.0f : _volume, _pitch, _loop);
}

void AudioSource::SetTime(float seconds) {
    float length = _clip ? _clip->Length() : 0.0f;
    _time = length > 0 ? std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(length)) : 0.0;
    if (_state == State::Playing) _startedAt = _system->Now();
    if (_state == State::Playing && _voice) {
        _system->Limit();
        _system->Backend().Play(_voice, static_cast<float>(_time));
    }
}

void AudioSource::Play() {
    if (!_system) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    if (!_clip) return;
    if (_state != State::Stopped) _time = 0;
    // SetTime allows the exact end of the clip; a start from there would finish at once, so it
    // begins at 0.
    if (_time >= _clip->Length()) _time = 0;
    // Set before PushParams, since the limiter counts only sources that are Playing.
    _state = State::Playing;
    _startedAt = _system->Now();
    AudioBackend& backend = _system->Backend();
    if (!_voice) {
        _voice = backend.CreateVoice();
        if (_voice) backend.SetClip(_voice, _clip);
    }
    if (_voice) {
        PushParams();
        backend.Play(_voice, static_cast<float>(_time));
    }
}

void AudioSource::Pause() {
    if (_state != State::Playing) return;
    _state = State::Paused;
    if (_voice) _system->Backend().Pause(_voice);
}

void AudioSource::UnPause() {
    if (_state != State::Paused) return;
    _state = State::Playing;
    // Restarts the measure so that Advance does not count the time spent paused.
    _startedAt = _system->Now();
    if (_voice) {
        _system->Limit();
        _system->Backend().Play(_voice, static_cast<float>(_time));
    }
}

void AudioSource::Stop() {
    if (_state == State::Stopped) return;
    _state = State::Stopped;
    _time = 0;
    if (_voice) _system->Backend().Stop(_voice);
}

// With a frame of 0.033 s and a start 0.010 s ago, only 0.010 s counts; at pitch 2 the position
// then moves 0.020 s.
void AudioSource::Advance(double seconds, double now) {
    if (_state != State::Playing || !_clip) return;
    // Started part-way through the frame: the device has played only since then, and the
    // limiter counts on knowing where it is.
    seconds = std::clamp(now - _startedAt, 0.0, seconds);
    double length = _clip->Length();
    _time += seconds * _pitch;
    if (_time < length) return;
    if (_loop && length > 0) {
        // Keeps the overshoot: 4.5 s in a 2 s loop becomes 0.5 s.
        _time = std::fmod(_time, length);
        return;
    }
    // The device stops by itself at the end; this only brings the state along.
    _state = State::Stopped;
    _time = 0;
    if (_voice) _system->Backend().Stop(_voice);
}

void AudioSource::OnEnable() {
    _system = AudioSystem::Current();
    if (!_system) return;
    _system->Register(this);
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    Unregister();
}

void AudioSource::VisitFields(FieldVisitor& v) {
    v("_clip", _clip);
    v("_volume", _volume);
    v("_pitch", _pitch);
    v("_loop", _loop);
    v("_playOnAwake", _playOnAwake);
    v("_mute", _mute);
}

} // namespace platform
