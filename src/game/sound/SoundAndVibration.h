// The one audio and haptics service: a pool of one-shot effect channels used in turn, one
// channel for a looping or long effect, one music channel with fades, haptic presets with a
// short lock-out, and the player's saved sound, music and vibration switches. Persistent
// single instance (first access finds or makes it). Main thread only; the music fades and the
// lock-out count game time.
#pragma once

#include "game/sound/UserSettingData.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Event.h"
#include "platform/core/PersistentSingleton.h"
#include "platform/kit/Haptics.h"

#include <deque>
#include <map>
#include <string>

class SoundAndVibration : public platform::PersistentSingleton<SoundAndVibration> {
public:
    using UserSettingData = ::UserSettingData;
    static constexpr const char* SETTING_SAVE_ID = "USER_SETTING";

    platform::Event<bool> OnSoundToggled;
    platform::Event<bool> OnMusicToggled;
    platform::Event<bool> OnVibrationToggled;

    // The live switches.
    UserSettingData& GetUserSetting() { return _userSetting; }

    // A clip started again this soon (real seconds) after its last start, on any effect channel,
    // is not started twice: the running copy plays on, as loud as the louder of the two. The
    // hazard, the kill and its cues each sound a blast, a burn or a shock, often with the same
    // clip, and two copies at once play as one clip twice as loud.
    static constexpr double SAME_CLIP_GAP = 0.05;

    // One-shot effect on the next channel of the pool (the oldest one when all are busy).
    void PlaySound(const platform::AudioClipPtr& audio, float volume = 1, float randomPitchRange = 0);
    // By name under "Audio/"; loaded once.
    void PlaySound(const std::string& audio, float volume = 1, float randomPitchRange = 0);
    // On the single looping-effect channel, replacing whatever it played.
    void PlaySoundFx(const platform::AudioClipPtr& audio, float volume = 1, bool isLoop = false);
    // Stops the looping-effect channel, whichever clip it holds.
    void StopSound(const platform::AudioClipPtr& audio);
    // Fades the music out, then starts the clip from its beginning (silently while music is
    // off) and fades it in, over 0.2 s each.
    void PlayMusic(const platform::AudioClipPtr& audioClip, float volume = 1);
    void PlayMusic(const std::string& audioClip);
    void StopMusic();

    // Each stores the switches (flushed with the next save of the preferences).
    void SwitchAudioSetting(bool value);
    void SwitchMusicSetting(bool value);
    void SwitchVibrationSetting(bool value);
    // Dropped while vibration is off or during the lock-out after the last preset.
    void Vibrate(platform::HapticPreset pattern);

    // The channels, for inspection.
    const std::deque<platform::Ref<platform::AudioSource>>& SoundAudioSources() const { return _soundAudioSources; }
    platform::AudioSource* MusicAudioSource() const { return _currentMusicAudioSource.Get(); }
    platform::AudioSource* CurSoundAudioSource() const { return _curSoundAudioSource.Get(); }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::AudioClipPtr GetAudioClip(const std::string& name);
    platform::AudioSource* LoopChannel();
    // True when `audio` was started a moment ago and still plays: that copy takes `volume` if louder.
    bool JoinsSameClip(const platform::AudioClipPtr& audio, float volume);
    void NoteStart(const platform::AudioClipPtr& audio, platform::AudioSource* channel);
    void LoadSetting();
    void SaveSetting();

    int _maxAudioSource = 10;
    std::deque<platform::Ref<platform::AudioSource>> _soundAudioSources; // head: next to use
    platform::Ref<platform::AudioSource> _currentMusicAudioSource;
    platform::Ref<platform::AudioSource> _curSoundAudioSource;
    std::map<std::string, platform::AudioClipPtr> _catchedAudioClips;
    struct Start {
        double at = 0; // real time
        platform::Ref<platform::AudioSource> channel;
    };
    std::map<const platform::AudioClip*, Start> _lastStarts; // each clip's latest start
    std::string _resourceAudioClipPath = "Audio/";
    UserSettingData _userSetting;
    bool _isVibrationReady = true;
    float _vibrationResetTime = 0.01f; // seconds of game time
    bool _setUp = false;
};
