// An on/off switch: a click flips it; OnValueChanged reports every change made by a click or by
// SetIsOn, never one made by SetIsOnWithoutNotify (for showing saved settings). Shows `_graphic`
// while on and `_graphicOff` while off. Main thread only.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Toggle : public Selectable {
public:
    bool IsOn() const { return _isOn; }
    // Notifies when the value changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g) { _graphic = g; }
    Graphic* GetGraphicOff() const { return _graphicOff.Get(); }
    void SetGraphicOff(Graphic* g) { _graphicOff = g; }

    void OnPointerClick(const PointerEventData& e) override;
    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void ShowState();

    bool _isOn = true;
    Ref<Graphic> _graphic;
    Ref<Graphic> _graphicOff;
    Event<bool> _onValueChanged;
};

} // namespace platform
