/*
 * Flips a boolean on a click or a call and shows it by swapping the alpha of two graphics. SetIsOn
 * stores the value and refreshes the graphics before it invokes the event, so handlers see the
 * finished state.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/HookGuard.h"
#include "platform/ui/Graphic.h"

namespace platform {

REGISTER_COMPONENT(Toggle);

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    ShowState();
    _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    // There is no equality check here, so repeating the current value also applies it to graphics
    // assigned since.
    _isOn = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    // A failing handler is logged and the game goes on, as for a button.
    if (IsInteractable()) CallHook(this, "OnValueChanged", [this] { SetIsOn(!_isOn); });
}

void Toggle::Awake() {
    Selectable::Awake();
    // Shows the initial value without raising the event.
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = _graphic.Get()) g->SetCrossFadeAlpha(_isOn ? 1.0f : 0.0f);
    if (Graphic* g = _graphicOff.Get()) g->SetCrossFadeAlpha(_isOn ? 0.0f : 1.0f);
}

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v("_isOn", _isOn);
    v("_graphic", _graphic);
    v("_graphicOff", _graphicOff);
}

} // namespace platform
