// An audio channel on a scene object: one clip at a time, with volume, pitch and loop, heard
// the same everywhere (no 3-D placement). Its state and play position are kept here and moved
// by real time in phase 1 of each frame (the time scale does not slow sound), so they behave
// the same with a sound device, OpenAL's null driver, or no device at all. Main thread only.
//
// | state \ call | Play              | Pause  | UnPause         | Stop    | clip ends         |
// |--------------|-------------------|--------|-----------------|---------|-------------------|
// | Stopped      | Playing from Time | -      | -               | -       |                   |
// | Playing      | Playing from 0    | Paused | -               | Stopped | loop: from 0;     |
// |              |                   |        |                 |         | else Stopped      |
// | Paused       | Playing from 0    | -      | Playing from    | Stopped |                   |
// |              |                   |        | where it paused |         |                   |
// Play without a clip, or on a disabled source, stays Stopped (the latter with a warning).
// Stopped always means time 0 unless SetTime chose where the next Play starts. Giving a new
// clip stops the source; disabling it (or its object) stops it too, and enabling it again
// plays it if PlayOnAwake is set.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace platform {

class AudioSystem;

class AudioSource : public Component {
public:
    enum class State { Stopped = 0, Playing = 1, Paused = 2 };

    ~AudioSource() override;

    const AudioClipPtr& Clip() const { return _clip; }
    void SetClip(AudioClipPtr clip);
    float Volume() const { return _volume; }      // 0..1
    void SetVolume(float volume);
    float Pitch() const { return _pitch; }        // playback speed, 0..3
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);
    bool Mute() const { return _mute; }
    void SetMute(bool mute);
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool on) { _playOnAwake = on; }

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    bool IsPlaying() const { return _state == State::Playing; }
    State GetState() const { return _state; }
    float Time() const { return static_cast<float>(_time); } // seconds into the clip
    void SetTime(float seconds);                             // clamped into the clip

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    // The AudioSystem moves the play position by `seconds` of real time, the frame's; a source
    // that started since `now - seconds` moves only by the time it has played.
    void Advance(double seconds, double now);

private:
    void PushParams();
    void Unregister();

    AudioClipPtr _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _mute = false;

    State _state = State::Stopped;
    double _time = 0;
    double _startedAt = 0;          // engine clock when the position was last set while playing
    AudioSystem* _system = nullptr; // set while enabled
    int _voice = 0;                 // back-end voice, made at the first Play
};

} // namespace platform
