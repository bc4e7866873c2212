#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTweens.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/testing/Harness.h"
#include "platform/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace platform {
// Short parameter names in the test list.
void PrintTo(AudioOutput o, std::ostream* os) { *os << (o == AudioOutput::None ? "none" : "auto"); }
} // namespace platform

namespace {

using State = AudioSource::State;

// One second of a quiet tone at 1 kHz.
AudioClipPtr OneSecondClip() {
    std::vector<std::int16_t> s(1000);
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i % 2) ? 2000 : -2000);
    return AudioClip::Create("tone", 1, 1000, std::move(s));
}

// Runs with whatever device the harness gets (OpenAL's null driver) and with none at all:
// the state must not depend on it.
class AudioSourceStates : public ::testing::TestWithParam<AudioOutput> {
protected:
    void SetUp() override {
        AudioSystem::SetOutput(GetParam());
        h = std::make_unique<Harness>();
        source = GameObject::Create("channel")->AddComponent<AudioSource>();
        source->SetClip(OneSecondClip());
    }
    void TearDown() override {
        h.reset();
        AudioSystem::SetOutput(AudioOutput::Auto);
    }
    std::unique_ptr<Harness> h;
    AudioSource* source = nullptr;
};

TEST_P(AudioSourceStates, WalkTheStateTable) {
    struct Step {
        const char* call;
        double runAfter; // seconds of frames after the call
        State state;
        float time;      // expected position, -1: not checked
    } steps[] = {
        {"Pause", 0, State::Stopped, 0},
        {"UnPause", 0, State::Stopped, 0},
        {"Play", 0.25, State::Playing, 0.25f},
        {"Pause", 0.25, State::Paused, 0.25f},   // held while paused
        {"UnPause", 0.25, State::Playing, 0.5f}, // resumes where it paused
        {"Play", 0.1, State::Playing, 0.1f},     // a second Play restarts
        {"Stop", 0.1, State::Stopped, 0},
        {"Stop", 0, State::Stopped, 0},
        {"Play", 0.5, State::Playing, 0.5f},
        {"Pause", 0, State::Paused, 0.5f},
        {"Play", 0, State::Playing, 0},          // Play from paused restarts too
        {"Wait", 1.1, State::Stopped, 0},        // a clip that ends stops the source
    };
    for (auto& s : steps) {
        SCOPED_TRACE(s.call);
        std::string c = s.call;
        if (c == "Play") source->Play();
        else if (c == "Pause") source->Pause();
        else if (c == "UnPause") source->UnPause();
        else if (c == "Stop") source->Stop();
        if (s.runAfter > 0) h->RunFor(s.runAfter, 0.05);
        EXPECT_EQ(source->GetState(), s.state);
        EXPECT_EQ(source->IsPlaying(), s.state == State::Playing);
        if (s.time >= 0) {
            EXPECT_NEAR(source->Time(), s.time, 1e-4f);
        }
    }
}

TEST_P(AudioSourceStates, LoopWrapsPitchSpeedsUpAndTimeScaleDoesNotMatter) {
    Time::SetTimeScale(0); // sound runs on real time: the tutorial freeze does not stop music
    source->SetLoop(true);
    source->Play();
    h->RunFor(2.5, 0.05);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.5f, 1e-3f);

    source->SetLoop(false);
    source->SetPitch(2);
    source->Play();
    h->RunFor(0.45, 0.05);
    EXPECT_TRUE(source->IsPlaying());
    h->RunFor(0.1, 0.05);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(AudioSourceStates, NewClipDisableAndMissingClipStop) {
    source->Play();
    h->Frame();
    source->SetClip(OneSecondClip());
    EXPECT_EQ(source->GetState(), State::Stopped);
    source->SetClip(source->Clip()); // the same clip changes nothing
    source->Play();
    source->SetClip(source->Clip());
    EXPECT_TRUE(source->IsPlaying());

    // Disabling stops; enabling again plays when it plays on awake.
    source->GetGameObject()->SetActive(false);
    EXPECT_EQ(source->GetState(), State::Stopped);
    source->SetPlayOnAwake(true);
    source->GetGameObject()->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(h->Log().Contains("Can not play a disabled audio source", LogType::Warning));

    source->SetEnabled(true);
    source->Stop();
    source->SetClip(nullptr);
    source->Play(); // nothing to play
    EXPECT_EQ(source->GetState(), State::Stopped);
}

TEST_P(AudioSourceStates, ListenerPauseAndAppPauseHoldThePosition) {
    source->Play();
    h->RunFor(0.2, 0.05);
    AudioListener::SetPause(true);
    h->RunFor(0.5, 0.05);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);
    AudioListener::SetPause(false);
    h->RunFor(0.2, 0.05);
    EXPECT_NEAR(source->Time(), 0.4f, 1e-4f);

    h->Pause(true);
    h->RunFor(0.5, 0.05);
    EXPECT_NEAR(source->Time(), 0.45f, 0.051f); // the pause lands with the next frame's events
    h->Pause(false);
    h->RunFor(0.1, 0.05);
    EXPECT_TRUE(source->IsPlaying());
}

TEST_P(AudioSourceStates, VolumeTweensAndClamps) {
    source->SetVolume(2);
    EXPECT_EQ(source->Volume(), 1.0f);
    source->SetPitch(-1);
    EXPECT_EQ(source->Pitch(), 0.0f);
    // The music fade: to 0 in 0.2 s, then back to 0.8.
    float bottom = -1;
    AudioTweens::Volume(source, 0, 0.2f).OnComplete([&] {
        bottom = source->Volume();
        AudioTweens::Volume(source, 0.8f, 0.2f);
    });
    h->RunFor(0.1);
    EXPECT_GT(source->Volume(), 0.0f);
    EXPECT_LT(source->Volume(), 1.0f);
    h->RunFor(0.4);
    EXPECT_EQ(bottom, 0.0f);
    EXPECT_EQ(source->Volume(), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceStates, ::testing::Values(AudioOutput::Auto, AudioOutput::None),
                         [](const auto& info) { return info.param == AudioOutput::None ? "NoDevice" : "NullDriver"; });

TEST(AudioSystem, HeadlessOpensTheNullDriverOnTheFirstPlayOnly) {
    Harness h;
    auto* system = AudioSystem::Current();
    ASSERT_NE(system, nullptr);
    auto* src = GameObject::Create("s")->AddComponent<AudioSource>();
    EXPECT_FALSE(system->BackendOpen()); // no sound played yet: no device opened
    src->SetClip(OneSecondClip());
    src->Play();
    ASSERT_TRUE(system->BackendOpen());
    EXPECT_STREQ(system->Backend().Name(), "openal-null");
    EXPECT_TRUE(system->Backend().HasDevice());
    EXPECT_EQ(system->PlayingCount(), 1);
}

TEST(AudioListener, ASecondListenerWarnsOnce) {
    Harness h;
    GameObject::Create("a")->AddComponent<AudioListener>();
    EXPECT_EQ(h.Log().Count(LogType::Warning), 0);
    GameObject::Create("b")->AddComponent<AudioListener>();
    GameObject::Create("c")->AddComponent<AudioListener>();
    EXPECT_EQ(h.Log().Count(LogType::Warning), 1);
    EXPECT_EQ(AudioListener::EnabledCount(), 3);
}

} // namespace
