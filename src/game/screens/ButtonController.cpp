/*
 * Gives each click on the Button of the same object a selection haptic and a sound, listening from
 * Awake to OnDestroy.
 */
#include "game/screens/ButtonController.h"

#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

REGISTER_COMPONENT(ButtonController);

void ButtonController::Awake() {
    _button = GetComponent<platform::Button>();
    if (platform::Button* button = _button.Get()) button->OnClick().Add(this, [this] { OnClick(); });
}

void ButtonController::OnDestroy() {
    // The handler captures this component, so it must be removed before the component goes; the
    // button may already be gone.
    if (platform::Button* button = _button.Get()) button->OnClick().Remove(this);
}

void ButtonController::OnClick() {
    SoundAndVibration* feedback = SoundAndVibration::Instance();
    feedback->Vibrate(platform::HapticPreset::Selection);
    feedback->PlaySound(_buttonSound, 1, 0);
}

void ButtonController::VisitFields(platform::FieldVisitor& v) { v("_buttonSound", _buttonSound); }
