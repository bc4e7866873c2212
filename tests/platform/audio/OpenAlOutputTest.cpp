// What really comes out of OpenAL, mixed on demand by a loopback device.
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/backend/openal/OpenAlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace platform;

namespace {

using Status = OpenAlBackend::VoiceStatus;

AudioClipPtr Tone(int channels = 1) {
    const int rate = 22050;
    std::vector<std::int16_t> s(static_cast<size_t>(rate * channels));
    for (int i = 0; i < rate; ++i)
        for (int c = 0; c < channels; ++c)
            s[static_cast<size_t>(i * channels + c)] =
                static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    return AudioClip::Create("tone", channels, rate, std::move(s));
}

// The mixer dithers its 16-bit output: silence is a sample or so of noise.
constexpr double SILENCE = 2.0;

// Mean absolute sample of the next `frames` mixed frames.
double Energy(OpenAlBackend& backend, int frames) {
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
    Energy(*backend, 512);
    double full = Energy(*backend, 2048);
    backend->SetListenerGain(0.25f);
    Energy(*backend, 512);
    double quarter = Energy(*backend, 2048);
    EXPECT_NEAR(quarter / full, 0.25, 0.05);
    backend->SetPaused(true);
    EXPECT_LT(Energy(*backend, 1024), SILENCE);
    backend->SetPaused(false);
    EXPECT_GT(Energy(*backend, 1024), 100.0);
}

TEST(OpenAlThroughSources, APlayingSourceIsHeardAndAStoppedOneIsNot) {
    AudioSystem::SetOutput(AudioOutput::Loopback);
    {
        Harness h;
        auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
        src->SetClip(Tone());
        src->SetLoop(true);
        src->Play();
        auto* backend = dynamic_cast<OpenAlBackend*>(&AudioSystem::Current()->Backend());
        if (!backend) {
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

} // namespace
