// The back end without a sound device (no sound card, or audio switched off): accepts every
// order and plays nothing; it counts them, for tests. Main thread only.
#pragma once

#include "platform/audio/AudioBackend.h"

namespace platform {

class NullAudioBackend final : public AudioBackend {
public:
    struct Counts {
        int voices = 0;  // alive
        int plays = 0;
        int pauses = 0;
        int stops = 0;
    };

    const char* Name() const override { return "none"; }
    bool HasDevice() const override { return false; }
    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void SetClip(int, const AudioClipPtr&) override {}
    void SetParams(int, float, float, bool) override {}
    void Play(int, float) override { ++_counts.plays; }
    void Pause(int) override { ++_counts.pauses; }
    void Stop(int) override { ++_counts.stops; }
    void SetListenerGain(float) override {}
    void SetPaused(bool) override {}

    const Counts& GetCounts() const { return _counts; }

private:
    Counts _counts;
    int _nextVoice = 1;
};

} // namespace platform
