/*
 * Plays the game's effects, music and vibration behind three saved player switches. One-shot
 * effects rotate through a pool of channels, while PlaySoundFx and music each have a channel of
 * their own. Both effect paths record their starts in one table, so the same clip asked for twice
 * in quick succession sounds once, only louder if need be. Awake has to run first, since it builds
 * the channels and loads the switches; each later change of a switch is written back at once.
 */
#include "game/sound/SoundAndVibration.h"

#include "platform/audio/AudioTweens.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/JsonMapper.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

using platform::AudioClipPtr;
using platform::AudioSource;

REGISTER_COMPONENT(SoundAndVibration);

namespace {

// Each channel sits on its own child object, so it lives and dies with the parent. Play-on-awake
// is off, which keeps it silent until a clip is given and started.
AudioSource* MakeChannel(platform::Transform* parent, const std::string& name, bool loop) {
    auto* go = platform::GameObject::Create(name);
    go->GetTransform()->SetParent(parent, false);
    go->GetTransform()->SetLocalPosition({0, 0, 0});
    auto* source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetLoop(loop);
    return source;
}

} // namespace

void SoundAndVibration::Awake() {
    PersistentSingleton::Awake();
    // A duplicate that is not the kept instance stops here, before it builds channels or touches
    // the saved settings. _setUp keeps a repeated Awake from adding a second pool.
    if (!IsInstance(this) || _setUp) return;
    _setUp = true;
    platform::DontDestroyOnLoad(GetGameObject());
    // With a count of 3 the children are audio_source_0 to audio_source_2. A count of 0 leaves the
    // pool empty, and PlaySound then returns without playing.
    for (int i = 0; i < _maxAudioSource; ++i)
        _soundAudioSources.emplace_back(MakeChannel(GetTransform(), "audio_source_" + std::to_string(i), false));
    _currentMusicAudioSource = MakeChannel(GetTransform(), "music_audio_source", true);
    LoopChannel();
    LoadSetting();
}

AudioSource* SoundAndVibration::LoopChannel() {
    // An authored source is kept as it is; one is added to this object only when the reference is
    // empty.
    if (!_curSoundAudioSource) {
        auto* source = GetGameObject()->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        _curSoundAudioSource = source;
    }
    return _curSoundAudioSource.Get();
}

void SoundAndVibration::LoadSetting() {
    const std::string text = platform::PlayerPrefs::GetString(SETTING_SAVE_ID, "");
    if (text.empty()) {
        SaveSetting();
        return;
    }
    std::string error;
    // Parsed into a separate value, so a record that fails half-way leaves the live settings
    // untouched.
    UserSettingData loaded;
    if (platform::JsonMapper::FromJsonOverwrite(text, loaded, &error)) {
        _userSetting = loaded;
        return;
    }
    // A broken record is kept aside and replaced, so the switches work again.
    platform::Debug::LogError(std::string("Saved data under ") + SETTING_SAVE_ID + " cannot be read (" + error +
                              "); starting from defaults, the old text is kept under " + SETTING_SAVE_ID + "_CORRUPT");
    platform::PlayerPrefs::SetString(std::string(SETTING_SAVE_ID) + "_CORRUPT", text);
    _userSetting = UserSettingData{};
    SaveSetting();
}

void SoundAndVibration::SaveSetting() {
    platform::PlayerPrefs::SetString(SETTING_SAVE_ID, platform::JsonMapper::ToJson(_userSetting));
}

AudioClipPtr SoundAndVibration::GetAudioClip(const std::string& name) {
    // Only successful loads are remembered; a missing clip is looked up, and logged, again at each
    // request.
    if (auto it = _catchedAudioClips.find(name); it != _catchedAudioClips.end()) return it->second;
    AudioClipPtr clip = platform::AudioClip::Load(_resourceAudioClipPath + name);
    if (!clip) {
        platform::Debug::LogError("Cant Find Audio in Resource, check Resource folder");
        return nullptr;
    }
    _catchedAudioClips[name] = clip;
    return clip;
}

// Folds a repeat into the copy already sounding by raising its volume to the louder of the two:
// 0.4 playing and 0.7 asked gives 0.7, the reverse stays at 0.7. The start time is not renewed, so
// a steady stream of requests still gets a fresh copy once SAME_CLIP_GAP has passed.
bool SoundAndVibration::JoinsSameClip(const AudioClipPtr& audio, float volume) {
    if (!audio) return false;
    auto it = _lastStarts.find(audio.get());
    if (it == _lastStarts.end()) return false;
    AudioSource* source = it->second.channel.Get();
    // The recorded channel may have been destroyed, have finished or have been handed another clip
    // since, so each is checked before its volume is touched.
    if (!source || !source->IsPlaying() || source->Clip() != audio ||
        platform::Time::UnscaledTimeAsDouble() - it->second.at >= SAME_CLIP_GAP)
        return false;
    source->SetVolume(std::max(source->Volume(), volume));
    return true;
}

void SoundAndVibration::NoteStart(const AudioClipPtr& audio, AudioSource* channel) {
    if (audio) _lastStarts[audio.get()] = {platform::Time::UnscaledTimeAsDouble(), channel};
}

void SoundAndVibration::PlaySound(const AudioClipPtr& audio, float volume, float randomPitchRange) {
    if (!_userSetting.IsSoundOn || _soundAudioSources.empty()) return;
    if (JoinsSameClip(audio, volume)) return;
    // The front channel is the one used longest ago; it goes to the back after use. When more
    // sounds overlap than there are channels, the oldest is cut off: with 3, the fourth sound
    // takes the first one's place.
    platform::Ref<AudioSource> channel = _soundAudioSources.front();
    _soundAudioSources.pop_front();
    if (AudioSource* source = channel.Get()) {
        source->SetClip(audio);
        source->SetVolume(volume);
        // A range of 0.1 gives a pitch between 0.9 and 1.1.
        if (randomPitchRange > 0) source->SetPitch(1 + platform::Random::Range(-randomPitchRange, randomPitchRange));
        source->Play();
        NoteStart(audio, source);
    }
    _soundAudioSources.push_back(channel);
}

void SoundAndVibration::PlaySound(const std::string& audio, float volume, float randomPitchRange) {
    // Tested before the lookup too, so no clip is loaded while sound is off.
    if (!_userSetting.IsSoundOn) return;
    PlaySound(GetAudioClip(audio), volume, randomPitchRange);
}

void SoundAndVibration::PlaySoundFx(const AudioClipPtr& audio, float volume, bool isLoop) {
    if (!_userSetting.IsSoundOn) return;
    // A loop is its own channel's for good; a one-shot joins a copy started a moment ago.
    if (!isLoop && JoinsSameClip(audio, volume)) return;
    // There is a single channel here, so a new effect replaces whatever it was playing, a loop
    // included.
    AudioSource* source = LoopChannel();
    source->SetClip(audio);
    source->SetVolume(volume);
    source->SetLoop(isLoop);
    source->Play();
    NoteStart(audio, source);
}

void SoundAndVibration::StopSound(const AudioClipPtr& audio) {
    AudioSource* source = LoopChannel();
    source->SetClip(audio);
    source->Stop();
    platform::Debug::Log("StopSound" + (audio ? audio->Name() : std::string()));
}

void SoundAndVibration::PlayMusic(const AudioClipPtr& audioClip, float volume) {
    if (!audioClip) return;
    AudioSource* music = _currentMusicAudioSource.Get();
    if (!music) return;
    // A newer request wins over a fade still running.
    platform::Tweens::Kill(music);
    platform::Ref<AudioSource> channel(music);
    AudioClipPtr clip = audioClip;
    // Both fades count real time: a frozen or slowed game (the tutorial, slow motion) must not
    // leave the music stuck part-way.
    platform::AudioTweens::Volume(music, 0, 0.2f).SetUpdate(true).OnComplete([this, channel, clip, volume] {
        AudioSource* m = channel.Get();
        if (!m) return;
        m->SetClip(clip);
        // With music off the clip is still placed on the channel, where SwitchMusicSetting can
        // find it later.
        if (_userSetting.IsMusicOn) m->Play();
        platform::AudioTweens::Volume(m, volume, 0.2f).SetUpdate(true);
    });
}

void SoundAndVibration::PlayMusic(const std::string& audioClip) {
    AudioClipPtr clip = GetAudioClip(audioClip);
    if (!audioClip.empty()) PlayMusic(clip, 1);
}

void SoundAndVibration::StopMusic() {
    if (AudioSource* music = _currentMusicAudioSource.Get()) music->Stop();
}

void SoundAndVibration::SwitchAudioSetting(bool value) {
    // Set before the event goes out, so a listener that reads the setting sees the new value. Pool
    // effects already playing are left to run out; only the loop channel is paused.
    _userSetting.IsSoundOn = value;
    OnSoundToggled.Invoke(value);
    AudioSource* source = LoopChannel();
    // Only what the switch paused comes back: a finished effect is not replayed.
    if (value) {
        if (source->GetState() == AudioSource::State::Paused) source->UnPause();
    } else {
        source->Pause();
    }
    SaveSetting();
}

void SoundAndVibration::SwitchMusicSetting(bool value) {
    _userSetting.IsMusicOn = value;
    OnMusicToggled.Invoke(value);
    if (AudioSource* music = _currentMusicAudioSource.Get()) {
        // A paused track continues where it was; a stopped channel that holds a clip starts it,
        // which covers a track chosen while music was off.
        if (!value) music->Pause();
        else if (music->GetState() == AudioSource::State::Paused) music->UnPause();
        else if (music->GetState() == AudioSource::State::Stopped && music->Clip()) music->Play();
    }
    SaveSetting();
}

void SoundAndVibration::SwitchVibrationSetting(bool value) {
    _userSetting.IsVibrationOn = value;
    OnVibrationToggled.Invoke(value);
    SaveSetting();
}

void SoundAndVibration::Vibrate(platform::HapticPreset pattern) {
    // Requests that come before _vibrationResetTime has run out are dropped, not queued, so a
    // burst of hits gives one vibration.
    if (!_userSetting.IsVibrationOn || !_isVibrationReady) return;
    _isVibrationReady = false;
    platform::Haptics::Play(pattern);
    Invoke([this] { _isVibrationReady = true; }, _vibrationResetTime, false);
}

// The player's switches are not among these fields; they are kept in PlayerPrefs as JSON.
void SoundAndVibration::VisitFields(platform::FieldVisitor& v) {
    v("_maxAudioSource", _maxAudioSource);
    v("_curSoundAudioSource", _curSoundAudioSource);
    v("_resourceAudioClipPath", _resourceAudioClipPath);
    v("_vibrationResetTime", _vibrationResetTime);
}
