// Tap feedback for any button: a haptic tick and a click sound, both following the player's
// switches. On the button's object. Main thread only.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"

class ButtonController : public platform::Component {
public:
    void OnClick();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Button> _button;
    platform::AudioClipPtr _buttonSound;
};
