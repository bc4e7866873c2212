/*
 * Shows the saved switches, then passes each change on to the sound service and to analytics.
 * Start copies the settings into the toggles and adds the handlers; OnDestroy takes them off again
 * under the same owner, this. The pop-up keeps no copy of the switches: SoundAndVibration applies
 * and stores them. The consent button follows a separate path, through the advertising layer and
 * its loading overlay.
 */
#include "game/screens/PopupSettingController.h"

#include "game/sound/SoundAndVibration.h"
#include "Tessarine/Firebase/FirebaseManager.h"
#include "Tessarine/ScenesManager/Manager.h"
#include "VarkoGames/Common/TrackingName.h"
#include "VarkoGames/VarkoAdsManager/VarkoAdsManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

using Tessarine::ScenesManager::Manager;
using VarkoGames::Common::TrackingName;
using VarkoGames::VarkoAdsManager::API::VarkoAdsManager;

REGISTER_COMPONENT(PopupSettingController);

void PopupSettingController::Start() {
    // The saved switches are shown before the handlers listen, so opening reports nothing.
    const auto& setting = SoundAndVibration::Instance()->GetUserSetting();
    // Each widget reference is tested before use, so a layout without one of them still opens with
    // the rest working.
    if (auto* t = _soundToggle.Get()) t->SetIsOnWithoutNotify(setting.IsSoundOn);
    if (auto* t = _musicToggle.Get()) t->SetIsOnWithoutNotify(setting.IsMusicOn);
    if (auto* t = _hapticToggle.Get()) t->SetIsOnWithoutNotify(setting.IsVibrationOn);

    if (auto* b = _closeButton.Get()) b->OnClick().Add(this, [this] { Manager::Close(this); });
    if (auto* t = _soundToggle.Get()) t->OnValueChanged().Add(this, [this](bool on) { OnChangeSoundToggle(on); });
    if (auto* t = _musicToggle.Get()) t->OnValueChanged().Add(this, [this](bool on) { OnChangeMusicToggle(on); });
    if (auto* t = _hapticToggle.Get()) t->OnValueChanged().Add(this, [this](bool on) { OnChangeHapticToggle(on); });

    if (auto* b = _consentButton.Get()) {
        // Visibility is decided once, here; a later change of the region answer shows only when
        // the pop-up is opened again.
        b->GetGameObject()->SetActive(VarkoAdsManager::Instance()->IsUserInGDPRGeography());
        b->OnClick().Add(this, [this] { OnClickConsentButton(); });
    }
}

void PopupSettingController::OnDestroy() {
    // Every handler added in Start captures this, so a new widget there needs its removal here
    // too.
    for (auto* t : {_soundToggle.Get(), _musicToggle.Get(), _hapticToggle.Get()})
        if (t) t->OnValueChanged().Remove(this);
    for (auto* b : {_closeButton.Get(), _consentButton.Get()})
        if (b) b->OnClick().Remove(this);
}

void PopupSettingController::OnChangeSoundToggle(bool isOn) {
    // Brings the toggle into line when the handler is called directly; the silent setter keeps it
    // from triggering this handler again.
    if (auto* t = _soundToggle.Get()) t->SetIsOnWithoutNotify(isOn);
    // Applies to playing audio and stores the switch before the event is logged.
    SoundAndVibration::Instance()->SwitchAudioSetting(isOn);
    FirebaseManager::LogEvent(isOn ? TrackingName::Setting_Sfx_On : TrackingName::Setting_Sfx_Off);
}

void PopupSettingController::OnChangeMusicToggle(bool isOn) {
    if (auto* t = _musicToggle.Get()) t->SetIsOnWithoutNotify(isOn);
    SoundAndVibration::Instance()->SwitchMusicSetting(isOn);
    FirebaseManager::LogEvent(isOn ? TrackingName::Setting_Music_On : TrackingName::Setting_Music_Off);
}

void PopupSettingController::OnChangeHapticToggle(bool isOn) {
    if (auto* t = _hapticToggle.Get()) t->SetIsOnWithoutNotify(isOn);
    SoundAndVibration* feedback = SoundAndVibration::Instance();
    feedback->SwitchVibrationSetting(isOn);
    if (isOn) {
        // After the switch is on, so it is felt.
        feedback->Vibrate(platform::HapticPreset::HeavyImpact);
        FirebaseManager::LogEvent(TrackingName::Setting_Haptic_On);
    } else {
        FirebaseManager::LogEvent(TrackingName::Setting_Haptic_Off);
    }
}

void PopupSettingController::OnClickConsentButton() {
    VarkoAdsManager* ads = VarkoAdsManager::Instance();
    // The form is only answered once the layer is up; opening the loading state before that
    // would leave the game paused under the overlay with nothing to close it.
    if (!ads->IsItitialized()) return;
    ads->ToggleLoading(true);
    // The callback captures nothing and fetches the manager afresh, so the overlay is lifted even
    // if this pop-up has been destroyed while the form was open. Its result is ignored: any answer
    // ends the loading state.
    ads->ShowConsentForm([](bool) { VarkoAdsManager::Instance()->ToggleLoading(false); });
}

void PopupSettingController::VisitFields(platform::FieldVisitor& v) {
    Controller::VisitFields(v);
    v("_soundToggle", _soundToggle);
    v("_musicToggle", _musicToggle);
    v("_hapticToggle", _hapticToggle);
    v("_closeButton", _closeButton);
    v("_consentButton", _consentButton);
}
