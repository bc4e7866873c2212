/*
 * Checks the service that plays effects, music and haptics and keeps the player's three switches.
 * Effects go to a pool of ten channels used in turn, with a separate channel for loops and single
 * effects and another for music; each switch gates its own kind and is saved in one JSON
 * preference. The tests call the service and then look at the audio sources, the haptic counts,
 * the log or the preference file. Time is stepped by hand, because the repeat guard, the music
 * fade and the haptic lock-out depend on how much of it has passed, and on whether it is real or
 * game time.
 */
#include "game/sound/SoundAndVibration.h"

#include "platform/core/Engine.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Time.h"
#include "platform/kit/Haptics.h"
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Feedback : public ::testing::Test {
protected:
    void SetUp() override { Haptics::ResetCounts(); }
    void TearDown() override { Haptics::ResetCounts(); }
    // One channel at 1000 samples a second, so the sample count gives the length: 0.1 s is 100
    // samples. Each call makes a new clip, so a test about repeats has to keep the pointer and
    // pass it again.
    static AudioClipPtr Clip(const std::string& name, float seconds = 1) {
        return AudioClip::Create(name, 1, 1000, std::vector<std::int16_t>(static_cast<size_t>(seconds * 1000), 100));
    }
    SoundAndVibration* S() { return SoundAndVibration::Instance(); }
    Harness h;
};

TEST(FeedbackSettings, SwitchesAreSavedAsOneJsonRecord) {
    struct Case {
        const char* stored; // before the first start; null: fresh install
        bool sound, vibration, music;
        const char* after;  // what the key holds once the service is up
    };
    const char* defaults = R"({"IsSoundOn":true,"IsVibrationOn":true,"IsMusicOn":true})";
    // The three rows are a fresh install, a record with one field and a record cut short. A
    // missing field counts as on and the stored text stays as it was; text that cannot be parsed
    // gives way to the full defaults.
    const Case cases[] = {
        {nullptr, true, true, true, defaults},
        {R"({"IsMusicOn":false})", true, true, false, R"({"IsMusicOn":false})"},
        {R"({"IsSoundOn":fals)", true, true, true, defaults},
    };
    for (const auto& c : cases) {
        Harness run;
        // Has to come before the first call to Instance, since the switches are expected to show
        // this text as soon as the service is up.
        if (c.stored) PlayerPrefs::SetString("USER_SETTING", c.stored);
        auto& s = SoundAndVibration::Instance()->GetUserSetting();
        EXPECT_EQ(s.IsSoundOn, c.sound) << (c.stored ? c.stored : "fresh");
        EXPECT_EQ(s.IsVibrationOn, c.vibration);
        EXPECT_EQ(s.IsMusicOn, c.music);
        EXPECT_EQ(PlayerPrefs::GetString("USER_SETTING"), c.after);
        // Picks out the broken record alone: the fresh install has nothing stored, and the partial
        // one is not replaced by the defaults.
        if (c.stored && std::string(c.after) == defaults) {
            EXPECT_EQ(PlayerPrefs::GetString("USER_SETTING_CORRUPT"), c.stored) << "the broken text is kept aside";
        }
        SoundAndVibration::Instance()->SwitchVibrationSetting(false);
        // The text before it, {"IsSoundOn":true, is 18 characters long, so this pins the order of
        // the fields too. For the partial record it also shows that a switch writes out the fields
        // that were missing.
        EXPECT_EQ(PlayerPrefs::GetString("USER_SETTING").find(R"("IsVibrationOn":false)"), 18u);
    }
}

TEST_F(Feedback, ASwitchReachesTheFileWithinASecondWithoutAnExplicitSave) {
    // Reads the file itself rather than PlayerPrefs, which would already give the new value from
    // memory. A key not yet written comes back as an empty string, in which no search finds
    // anything.
    auto onDisk = [this] {
        PrefMap values;
        std::string error;
        EXPECT_TRUE(ReadSqlitePreferences(h.DataDir() / "prefs.db", values, &error)) << error;
        auto it = values.find("USER_SETTING");
        return it == values.end() ? std::string() : std::get<std::string>(it->second);
    };
    S()->SwitchMusicSetting(false);
    h.Frames(1);
    EXPECT_EQ(onDisk().find(R"("IsMusicOn":false)"), std::string::npos) << "changes are batched";
    h.RunFor(Engine::PREFS_SAVE_DELAY + 0.05);
    EXPECT_NE(onDisk().find(R"("IsMusicOn":false)"), std::string::npos) << "what a kill now would keep";
    // Losing focus or being paused writes at once: a phone may end the app right after.
    S()->SwitchAudioSetting(false);
    h.Focus(false);
    // One frame is too short for the batched save, as the first check showed, so finding the value
    // now means that losing focus wrote it.
    h.Frames(1);
    EXPECT_NE(onDisk().find(R"("IsSoundOn":false)"), std::string::npos);
    S()->SwitchVibrationSetting(false);
    h.Pause(true);
    h.Frames(1);
    EXPECT_NE(onDisk().find(R"("IsVibrationOn":false)"), std::string::npos);
}

TEST_F(Feedback, EleventhEffectInOneFrameReusesTheFirstChannel) {
    std::vector<AudioSource*> channels;
    // The pointers are copied now because the service reorders its list as channels are used;
    // channels[0] stays the same source throughout.
    for (auto& r : S()->SoundAudioSources()) channels.push_back(r.Get());
    ASSERT_EQ(channels.size(), 10u);
    EXPECT_EQ(channels[0]->GetGameObject()->Name(), "audio_source_0");
    EXPECT_EQ(S()->MusicAudioSource()->GetGameObject()->Name(), "music_audio_source");
    EXPECT_TRUE(S()->MusicAudioSource()->Loop());
    // fx0 to fx9 fill channels 0 to 9 and fx10 comes round to channel 0. The clips are all
    // different, so the guard against repeats does not drop one.
    for (int i = 0; i < 11; ++i) S()->PlaySound(Clip("fx" + std::to_string(i)), 0.5f);
    EXPECT_EQ(channels[0]->Clip()->Name(), "fx10");
    EXPECT_EQ(channels[1]->Clip()->Name(), "fx1");
    EXPECT_TRUE(channels[9]->IsPlaying());
    EXPECT_FLOAT_EQ(channels[0]->Volume(), 0.5f);
    EXPECT_FLOAT_EQ(channels[0]->Pitch(), 1) << "no pitch variation asked";
    // A used channel moves to the back of the list. After eleven sounds channel 0 has been used
    // twice, which leaves channel 1 at the front as the next to be taken.
    EXPECT_EQ(S()->SoundAudioSources().front().Get(), channels[1]);
}

// A blast, a burn or a shock is sounded by the hazard, the kill and its cues, often with the same
// clip: started again a moment after it began, a clip plays once, as loud as the louder call.
TEST_F(Feedback, TheSameClipStartedTwiceAtOncePlaysOnce) {
    const AudioClipPtr blast = Clip("blast"), other = Clip("other");
    // Counts the pool and the separate effect channel together. Both tests are needed, as a
    // channel can still hold a clip that it no longer plays.
    auto channelsWith = [&](const AudioClipPtr& clip) {
        int n = 0;
        for (auto& c : S()->SoundAudioSources())
            n += c->Clip() == clip && c->IsPlaying();
        AudioSource* loop = S()->CurSoundAudioSource();
        return n + (loop && loop->Clip() == clip && loop->IsPlaying());
    };
    S()->PlaySound(blast, 0.4f);
    S()->PlaySound(blast, 0.9f);
    S()->PlaySound(other, 1);
    EXPECT_EQ(channelsWith(blast), 1);
    EXPECT_EQ(channelsWith(other), 1) << "another clip plays beside it";
    for (auto& c : S()->SoundAudioSources()) {
        if (c->Clip() == blast) {
            EXPECT_FLOAT_EQ(c->Volume(), 0.9f) << "the louder call wins";
        }
    }
    h.Frame(0.02);
    S()->PlaySoundFx(blast, 1, false);
    EXPECT_EQ(channelsWith(blast), 1) << "nor on the effect channel a frame later";
    // Later on it is another hit, heard again.
    h.Frame(0.1);
    S()->PlaySound(blast, 1);
    // About 0.12 s have passed since the first start, so the guard is over, while the one-second
    // clip is still sounding: the old hit and the new one make two.
    EXPECT_EQ(channelsWith(blast), 2);
    // A loop starts whatever plays.
    S()->PlaySoundFx(blast, 1, true);
    // Two on the pool and one on the effect channel. The loop starts in the same frame as the hit
    // before it, where a single effect would have been held back.
    EXPECT_EQ(channelsWith(blast), 3);
}

TEST_F(Feedback, SoundOffSilencesEffectsAndOnResumesOnlyWhatItPaused) {
    auto saw = Clip("saw");
    S()->PlaySoundFx(saw, 1, true);
    AudioSource* loop = S()->CurSoundAudioSource();
    EXPECT_TRUE(loop->IsPlaying());
    S()->SwitchAudioSetting(false);
    EXPECT_EQ(loop->GetState(), AudioSource::State::Paused);
    // With sound off both calls are dropped, not queued: the paused saw keeps its channel, and no
    // tap starts on the pool.
    S()->PlaySound(Clip("tap"));
    S()->PlaySoundFx(Clip("hammer"));
    EXPECT_EQ(loop->Clip(), saw);
    EXPECT_FALSE(S()->SoundAudioSources().front()->IsPlaying());
    S()->SwitchAudioSetting(true);
    EXPECT_TRUE(loop->IsPlaying());
    EXPECT_EQ(loop->Clip(), saw);

    // A finished effect on that channel does not come back with the switch.
    S()->PlaySoundFx(Clip("thud", 0.1f));
    h.RunFor(0.3);
    ASSERT_FALSE(loop->IsPlaying());
    S()->SwitchAudioSetting(false);
    S()->SwitchAudioSetting(true);
    EXPECT_FALSE(loop->IsPlaying());

    S()->StopSound(saw);
    // The log joins the clip's name to the text without a space.
    EXPECT_TRUE(h.Log().Contains("StopSoundsaw", LogType::Log));
}

TEST_F(Feedback, MusicFadesToTheNewClipAndFollowsItsSwitch) {
    S()->SwitchMusicSetting(false);
    // Ten seconds long, so the song cannot run out during the test and be mistaken for music that
    // was stopped.
    auto song = Clip("song", 10);
    S()->PlayMusic(song, 0.8f);
    AudioSource* music = S()->MusicAudioSource();
    h.RunFor(0.25);
    EXPECT_EQ(music->Clip(), song) << "set while music is off";
    EXPECT_FALSE(music->IsPlaying());
    S()->SwitchMusicSetting(true);
    EXPECT_TRUE(music->IsPlaying());
    h.RunFor(0.3);
    EXPECT_NEAR(music->Volume(), 0.8f, 1e-4);
    S()->SwitchMusicSetting(false);
    EXPECT_EQ(music->GetState(), AudioSource::State::Paused);
    const float at = music->Time();
    S()->SwitchMusicSetting(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Time(), at) << "resumes where it paused";

    // The string overload looks the clip up by name. A name that is not found logs an error and
    // leaves the current song in place.
    S()->PlayMusic(std::string("NoSuchSong"));
    EXPECT_TRUE(h.Log().Contains("Cant Find Audio in Resource, check Resource folder", LogType::Error));
    EXPECT_EQ(music->Clip(), song);
}

// The first tutorial freezes the game as the level's music starts: the fade still ends at full
// volume, and it takes as long in slow motion.
TEST_F(Feedback, MusicFadesInRealTimeWhileTheGameIsFrozenOrSlowed) {
    AudioSource* music = S()->MusicAudioSource();
    for (float scale : {0.0f, 0.2f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        // The scale goes into the name, so the second round brings another clip. At scale 0.2 the
        // 0.45 s run is only 0.09 s of game time, and at 0 none at all, so a fade on game time
        // would not be done.
        S()->PlayMusic(Clip("tune" + std::to_string(scale), 10), 0.5f);
        h.RunFor(0.45);
        EXPECT_NEAR(music->Volume(), 0.5f, 1e-4);
        EXPECT_TRUE(music->IsPlaying());
    }
    // The time scale is global, so it is put back to normal before the test ends.
    Time::SetTimeScale(1);
}

TEST_F(Feedback, HapticsAreLockedOutBrieflyInGameTime) {
    S()->Vibrate(HapticPreset::Selection);
    // Falls in the same frame as the call before it, so no game time has passed and it is dropped.
    S()->Vibrate(HapticPreset::Selection);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::Selection), 1);
    h.Frame();
    S()->Vibrate(HapticPreset::Success);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::Success), 1);
    h.Frame();

    Time::SetTimeScale(0);
    S()->Vibrate(HapticPreset::HeavyImpact);
    // A full second of real time, but none of game time at scale 0, so the lock-out is still on
    // for the next call.
    h.RunFor(1);
    S()->Vibrate(HapticPreset::HeavyImpact);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::HeavyImpact), 1) << "the lock-out waits for game time";
    Time::SetTimeScale(1);
    h.Frame();
    S()->Vibrate(HapticPreset::HeavyImpact);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::HeavyImpact), 2);

    S()->SwitchVibrationSetting(false);
    // Lets the lock-out run off first, so the silence that follows can only come from the switch.
    h.Frame();
    S()->Vibrate(HapticPreset::HeavyImpact);
    EXPECT_EQ(Haptics::PlayCount(HapticPreset::HeavyImpact), 2);
}

} // namespace
