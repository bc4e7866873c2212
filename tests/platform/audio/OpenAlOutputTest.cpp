// What really comes out of OpenAL, mixed on demand by a loopback device.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/openal/OpenAlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Status = OpenAlBackend::VoiceStatus;

AudioClipPtr Tone(int channels = 1, double amplitude = 8000, double hz = 440) {
    const int rate = 22050;
    std::vector<std::int16_t> s(static_cast<size_t>(rate * channels));
    for (int i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                static_cast<std::int16_t>(amplitude * std::sin(2 * 3.14159265 * hz * i / rate));
    return AudioClip::Create("tone", channels, rate, std::move(s));
}

// The mixer dithers its 16-bit output: silence is a sample or so of noise.
constexpr double SILENCE = 2.0;

// Mean absolute sample of the next `frames` mixed frames.
double Energy(OpenAlBackend& backend, int frames) {
    // Two samples per frame, since the mix is stereo whatever the clip's channel count. Rendering
    // also moves playback forward, so tests call Energy and drop the result just to skip some
    // frames.
    std::vector<std::int16_t> buf(static_cast<size_t>(frames) * 2);
    backend.Render(buf.data(), frames);
    double sum = 0;
    for (auto v : buf) sum += std::abs(static_cast<double>(v));
    return sum / static_cast<double>(buf.size());
}

class OpenAlOutput : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenAlBackend::Open(OpenAlBackend::Device::Loopback, &error);
        // A skip in SetUp keeps the test body from running, so the tests below use `backend`
        // without a null check.
        if (!backend) GTEST_SKIP() << "no OpenAL loopback device: " << error;
    }
    std::unique_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlOutput, VoicesPlayPauseResumeAndStop) {
    int v = backend->CreateVoice();
    ASSERT_GT(v, 0);
    backend->SetClip(v, Tone());
    backend->SetParams(v, 1, 1, false);
    EXPECT_LT(Energy(*backend, 1024), SILENCE);
    backend->Play(v, 0);
    EXPECT_EQ(backend->VoiceState(v), Status::Playing);
    EXPECT_GT(Energy(*backend, 1024), 1000.0);
    backend->Pause(v);
    EXPECT_EQ(backend->VoiceState(v), Status::Paused);
    Energy(*backend, 4096); // the mixer ramps gains over a few blocks
    EXPECT_LT(Energy(*backend, 1024), SILENCE);
    backend->Play(v, 0.5f);
    EXPECT_GT(Energy(*backend, 1024), 1000.0);
    backend->SetParams(v, 0, 1, false);
    Energy(*backend, 4096);
    EXPECT_LT(Energy(*backend, 1024), SILENCE);
    backend->Stop(v);
    EXPECT_EQ(backend->VoiceState(v), Status::Stopped);
    // A one-second clip played from 0.9 s ends by itself within a few blocks.
    backend->SetParams(v, 1, 1, false);
    backend->Play(v, 0.9f);
    Energy(*backend, 44100 / 5);
    EXPECT_EQ(backend->VoiceState(v), Status::Stopped);
    // A voice that played to its end starts again from an offset (a new level replays its sounds).
    backend->Play(v, 0.5f);
    EXPECT_EQ(backend->VoiceState(v), Status::Playing);
    EXPECT_GT(Energy(*backend, 1024), 1000.0);
    backend->DestroyVoice(v);
    EXPECT_EQ(backend->VoiceState(v), Status::Unknown);
}

TEST_F(OpenAlOutput, PauseOfEverythingIsSilentAndListenerGainScales) {
    int v = backend->CreateVoice();
    backend->SetClip(v, Tone(2));
    backend->SetParams(v, 1, 1, true);
    backend->Play(v, 0);
    // These frames are dropped so that the ramp up to the new gain does not enter the measurement;
    // the same is done after the gain change below.
    Energy(*backend, 512);
    double full = Energy(*backend, 2048);
    backend->SetListenerGain(0.25f);
    Energy(*backend, 512);
    double quarter = Energy(*backend, 2048);
    // Comparing the ratio keeps the check independent of the absolute level the mixer produces.
    // The two measurements cover different stretches of the tone, hence the tolerance.
    EXPECT_NEAR(quarter / full, 0.25, 0.05);
    backend->SetPaused(true);
    EXPECT_LT(Energy(*backend, 1024), SILENCE);
    backend->SetPaused(false);
    // The listener gain is still 0.25 at this point, so the threshold is lower than in the other
    // tests.
    EXPECT_GT(Energy(*backend, 1024), 100.0);
}

TEST(OpenAlThroughSources, APlayingSourceIsHeardAndAStoppedOneIsNot) {
    AudioSystem::SetOutput(AudioOutput::Loopback);
    {
        // The scope destroys the harness before the output is set back to Auto at the end.
        Harness h;
        auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
        src->SetClip(Tone());
        src->SetLoop(true);
        src->Play();
        // The cast comes after Play because the audio system opens its backend on the first played
        // sound. It gives null when a different backend was opened instead.
        auto* backend = dynamic_cast<OpenAlBackend*>(&AudioSystem::Current()->Backend());
        if (!backend) {
            // The skip below returns from the test, so the global output choice has to be restored
            // here as well.
            AudioSystem::SetOutput(AudioOutput::Auto);
            GTEST_SKIP() << "no OpenAL loopback device";
        }
        EXPECT_GT(Energy(*backend, 2048), 1000.0);
        src->Stop();
        Energy(*backend, 4096);
        EXPECT_LT(Energy(*backend, 1024), SILENCE);
        src->SetVolume(0.5f);
        src->Play();
        Energy(*backend, 4096);
        double half = Energy(*backend, 2048);
        EXPECT_GT(half, 500.0);
        src->SetMute(true);
        Energy(*backend, 4096);
        EXPECT_LT(Energy(*backend, 1024), SILENCE);
    }
    AudioSystem::SetOutput(AudioOutput::Auto);
}

// Plays what `start` starts through the game's sources on a loopback device kept in step with
// the frames (one frame of mixing per frame of the engine) and reports the loudest sample, the
// samples at full scale and the lowest limiter gain seen.
struct MixRun {
    int peak = 0;
    int clipped = 0;
    float lowestGain = 1;
    float endGain = 1;
};
MixRun PlayThroughSources(int frames, const std::function<void(int frame)>& start) {
    MixRun run;
    AudioSystem::SetOutput(AudioOutput::Loopback);
    {
        Harness h;
        AudioSystem* system = AudioSystem::Current();
        auto* backend = dynamic_cast<OpenAlBackend*>(&system->Backend());
        if (!backend) {
            AudioSystem::SetOutput(AudioOutput::Auto);
            run.peak = -1;
            return run;
        }
        constexpr int PER_FRAME = OpenAlBackend::LoopbackFrequency / 60;
        std::vector<std::int16_t> buf(PER_FRAME * 2);
        for (int f = 0; f < frames; ++f) {
            start(f);
            run.lowestGain = std::min(run.lowestGain, system->LimiterGain());
            backend->Render(buf.data(), PER_FRAME);
            for (auto v : buf) {
                run.peak = std::max(run.peak, std::abs(static_cast<int>(v)));
                if (v >= 32767 || v <= -32767) ++run.clipped;
            }
            h.Frame(1.0 / 60);
        }
        run.endGain = system->LimiterGain();
    }
    AudioSystem::SetOutput(AudioOutput::Auto);
    return run;
}

AudioSource* Voice(const AudioClipPtr& clip, float volume, bool loop = false) {
    auto* s = GameObject::Create("voice")->AddComponent<AudioSource>();
    s->SetPlayOnAwake(false);
    s->SetClip(clip);
    s->SetVolume(volume);
    s->SetLoop(loop);
    return s;
}

// -1 dB below full scale.
constexpr int CEILING = 29204;

TEST(MixerLimiter, ManyLoudVoicesNeverReachFullScale) {
    // Eight copies of one loud tone in step: unlimited they would sum to several times full scale.
    MixRun inStep = PlayThroughSources(200, [](int f) {
        if (f == 0)
            for (int i = 0; i < 8; ++i)
                Voice(Tone(1, 30000, 220), 1)->Play();
    });
    if (inStep.peak < 0) GTEST_SKIP() << "no OpenAL loopback device";
    EXPECT_EQ(inStep.clipped, 0);
    EXPECT_LT(inStep.peak, CEILING);
    EXPECT_GT(inStep.peak, CEILING / 2); // limited, not silenced
    EXPECT_LT(inStep.lowestGain, 0.3f);
    EXPECT_FLOAT_EQ(inStep.endGain, 1); // back once they ended

    // The game's loudest clips piling up over the music, one more every few frames, some
    // restarted while they play, at the pitches random-pitch effects get.
    const char* names[] = {"Explosion", "Cannon",  "Gunshot", "Electric", "Break",  "Explosion",
                           "Hammer",    "SawLoop", "Honk",    "Boing",    "Cannon", "Gunshot"};
    std::vector<AudioSource*> voices;
    MixRun pileUp = PlayThroughSources(180, [&](int f) {
        if (f == 0) {
            voices.clear();
            Voice(AudioClip::Load("Audio/BackgroundMusic"), 1, true)->Play();
            for (const char* n : names)
                voices.push_back(Voice(AudioClip::Load(std::string("Audio/") + n), 1));
        }
        if (f % 4 == 0 && f / 4 < static_cast<int>(std::size(names))) {
            AudioSource* v = voices[static_cast<size_t>(f / 4)];
            v->SetPitch(0.9f + 0.02f * static_cast<float>(f % 7));
            v->Play();
        }
        if (f == 30) voices[0]->Play();
    });
    EXPECT_EQ(pileUp.clipped, 0);
    EXPECT_LT(pileUp.peak, CEILING);
    AudioClip::ClearCache();
}

TEST(MixerLimiter, AVoiceStartedLateInALongFrameIsCountedFromWhenItStarted) {
    // A loud tenth of a second, then quiet: the limiter must know the device is still in it.
    std::vector<std::int16_t> burst(22050, 200);
    for (int i = 0; i < 2205; ++i)
        burst[static_cast<size_t>(i)] =
            static_cast<std::int16_t>(30000 * std::sin(2 * 3.14159265 * 220 * i / 22050));
    AudioClipPtr clip = AudioClip::Create("burst", 1, 22050, std::move(burst));
    AudioSystem::SetOutput(AudioOutput::Loopback);
    {
        Harness h;
        auto* backend = dynamic_cast<OpenAlBackend*>(&AudioSystem::Current()->Backend());
        if (!backend) {
            AudioSystem::SetOutput(AudioOutput::Auto);
            GTEST_SKIP() << "no OpenAL loopback device";
        }
        auto render = [&](double seconds) {
            std::vector<std::int16_t> buf(static_cast<size_t>(seconds * OpenAlBackend::LoopbackFrequency) *
                                          2);
            backend->Render(buf.data(), static_cast<int>(buf.size() / 2));
            int peak = 0;
            for (auto v : buf)
                peak = std::max(peak, std::abs(static_cast<int>(v)));
            return peak;
        };
        // A slow frame: most of it passes before the sounds start.
        h.AdvanceReal(0.2);
        render(0.2);
        for (int i = 0; i < 8; ++i)
            Voice(clip, 1)->Play();
        int peak = render(1.0 / 60);
        h.Frame(1.0 / 60);
        for (int f = 0; f < 12; ++f) {
            peak = std::max(peak, render(1.0 / 60));
            h.Frame(1.0 / 60);
        }
        EXPECT_LT(peak, CEILING);
    }
    AudioSystem::SetOutput(AudioOutput::Auto);
}

TEST(MixerLimiter, OneVoiceAndTheMusicAloneAreUntouched) {
    // The limiter's sum counts on a mono voice giving a channel no more than ChannelGain.
    MixRun full = PlayThroughSources(30, [](int f) {
        if (f == 0) Voice(Tone(1, 32767, 220), 1, true)->Play();
    });
    if (full.peak < 0) GTEST_SKIP() << "no OpenAL loopback device";
    EXPECT_LE(full.peak, 32767 * OpenAlBackend::ChannelGainOf(1));

    struct Case {
        const char* what;
        AudioClipPtr clip;
        float volume;
    } cases[] = {
        {"a loud tone", Tone(1, 30000, 220), 1},
        {"the music at full volume", AudioClip::Load("Audio/BackgroundMusic"), 1},
        {"the loudest effect", AudioClip::Load("Audio/Explosion"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.clip, nullptr);
        MixRun alone = PlayThroughSources(120, [&](int f) {
            if (f == 0) Voice(c.clip, c.volume, true)->Play();
        });
        EXPECT_FLOAT_EQ(alone.lowestGain, 1);
    }
    AudioClip::ClearCache();
}

} // namespace
