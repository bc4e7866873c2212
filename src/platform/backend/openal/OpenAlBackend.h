// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip (made on first use,
// freed with the back end). Owned by the AudioSystem; main thread only.
//  [x] default device, the null driver (ALSOFT_DRIVERS=null, set unless the caller chose a
//      driver), and a loopback device that mixes only when Render is called
//  [x] mono and stereo 16-bit clips, gain, pitch, loop, play from an offset, pause, stop
//  [x] listener gain; pausing everything
//  [x] the loopback device mixes without OpenAL Soft's own limiter, as the browser does, so
//      what the game's mixer lets through is what comes out
//  [ ] 3-D placement, effects, streaming (clips are small and fully loaded)
// The folder implements audio/AudioBackend.h's CreateAudioBackend for every platform.
#pragma once

#include "platform/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class OpenAlBackend final : public AudioBackend {
public:
    enum class Device { Default, Null, Loopback };
    // Null with a reason when the device or its context cannot be made.
    static std::unique_ptr<OpenAlBackend> Open(Device device, std::string* error = nullptr);
    ~OpenAlBackend() override;

    const char* Name() const override;
    bool HasDevice() const override { return true; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetClip(int voice, const AudioClipPtr& clip) override;
    void SetParams(int voice, float gain, float pitch, bool loop) override;
    void Play(int voice, float offsetSeconds) override;
    void Pause(int voice) override;
    void Stop(int voice) override;
    void SetListenerGain(float gain) override;
    void SetPaused(bool paused) override;
    // A mono voice sits between the speakers, panned at equal power (OpenAL Soft puts less
    // there, the browser's panner exactly that); stereo goes straight to its channels.
    float ChannelGain(int clipChannels) const override { return ChannelGainOf(clipChannels); }
    static float ChannelGainOf(int clipChannels) { return clipChannels == 1 ? 0.7072f : 1.0f; }

    // Loopback only: mixes `frames` stereo 16-bit frames at LoopbackFrequency into `out`
    // (samples past full scale are clamped to it).
    bool Render(std::int16_t* out, int frames);
    static constexpr int LoopbackFrequency = 44100;
    // What OpenAL itself says a voice is doing, for tests.
    enum class VoiceStatus { Unknown = 0, Initial = 1, Playing = 2, Paused = 3, Stopped = 4 };
    VoiceStatus VoiceState(int voice) const;

    struct Impl;

private:
    explicit OpenAlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

} // namespace platform
