// The settings pop-up "PopupSetting": sound, music and vibration switches bound to the sound
// service and reported to analytics on change, a close button, and the advertising consent
// button for players in a consent region. The back key leaves it open. Main thread only.
#pragma once

#include "Tessarine/ScenesManager/Controller.h"

#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <string>

class PopupSettingController : public Tessarine::ScenesManager::Controller {
public:
    static constexpr const char* POPUPSETTING_SCENE_NAME = "PopupSetting";

    std::string SceneName() const override { return POPUPSETTING_SCENE_NAME; }
    void OnChangeSoundToggle(bool isOn);
    void OnChangeMusicToggle(bool isOn);
    void OnChangeHapticToggle(bool isOn);
    void OnClickConsentButton();
    void OnclickPolicyButton() {}
    void OnKeyBack() override {}

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Toggle> _soundToggle;
    platform::Ref<platform::Toggle> _musicToggle;
    platform::Ref<platform::Toggle> _hapticToggle;
    platform::Ref<platform::Button> _closeButton;
    platform::Ref<platform::Button> _consentButton;
};
