// Base of the interactive widgets (Button, Toggle, Slider, InputField): the interactable switch
// (combined with canvas groups above), the pressed state, and the colour tint it lays over its
// target graphic (the Graphic on its own object unless set). Main thread only.
//
// | state     | when                                              | tint           |
// |-----------|---------------------------------------------------|----------------|
// | Disabled  | not interactable (itself or a group above)        | DisabledColor  |
// | Pressed   | a pointer went down on it and is over it now      | PressedColor   |
// | Selected  | a text field with focus                           | SelectedColor  |
// | Normal    | otherwise                                         | NormalColor    |
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"

#include <vector>

namespace platform {

class Selectable : public Component, public IPointerHandler {
public:
    enum class Transition { None = 0, ColorTint = 1 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, active, enabled, and every canvas group above allows interaction.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return _targetGraphic.Get(); }
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic = graphic; }
    const ColorBlock& Colors() const { return _colors; }
    void SetColors(const ColorBlock& colors) { _colors = colors; }
    Transition GetTransition() const { return _transition; }
    void SetTransition(Transition t) { _transition = t; }

    // A pointer went down on it and is over it now.
    bool IsPressed() const;
    SelectionState CurrentState() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override;

    // UI system, once per frame: fades the target graphic's tint toward the state's colour.
    void UpdateTint(float realSeconds);

protected:
    virtual bool IsSelectedState() const { return false; }

private:
    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    ColorBlock _colors;
    Transition _transition = Transition::ColorTint;
    std::vector<int> _pressed; // pointer ids that went down on it and have not lifted
    std::vector<int> _inside;  // of those, the ones over it now
    Color _tintFrom = Color::white();
    Color _tintTo = Color::white();
    float _tintTime = 1;      // 0..1 through the fade
    bool _tintStarted = false;
};

} // namespace platform
