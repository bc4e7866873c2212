// What the audio layer asks of a sound device: voices that play a clip with a gain, pitch and
// loop flag, from a given offset. The layer keeps every source's state and play position
// itself, so a back end only follows orders and never reports back; one without a device
// simply does nothing. Owned by the AudioSystem; main thread only.
#pragma once

#include "platform/audio/AudioClip.h"

#include <memory>
#include <string>

namespace platform {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* Name() const = 0;
    // Sound reaches a device (possibly one that mixes into nothing, as OpenAL's null driver).
    virtual bool HasDevice() const = 0;

    // A voice per source that has played; 0 when the device has no voice left.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Stops the voice and gives it another clip (null: nothing to play).
    virtual void SetClip(int voice, const AudioClipPtr& clip) = 0;
    virtual void SetParams(int voice, float gain, float pitch, bool loop) = 0;
    // Starts, or resumes, at `offsetSeconds` into the clip.
    virtual void Play(int voice, float offsetSeconds) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Stop(int voice) = 0;

    // The listener: master gain, and a pause of everything (app in the background).
    virtual void SetListenerGain(float gain) = 0;
    virtual void SetPaused(bool paused) = 0;

    // The most of a clip's sample that reaches one output channel at gain 1: a mono clip is
    // spread over both speakers. The mixer's limiter counts on it never being more.
    virtual float ChannelGain(int clipChannels) const {
        (void)clipChannels;
        return 1;
    }
};

enum class AudioDevice { Default, Null, Loopback };

// The sound device's back end (backend/openal): the system's default output, a driver that
// mixes into nothing, or one that mixes only when asked. Null with the reason when it cannot
// be opened.
std::unique_ptr<AudioBackend> CreateAudioBackend(AudioDevice device, std::string* error);

} // namespace platform
