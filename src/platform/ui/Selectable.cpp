/*
 * Tracks which pointers press the widget and fades its graphic's tint to match. The pointer
 * handlers keep two lists of ids, CurrentState derives the state from them whenever asked, and
 * UpdateTint compares that state's colour with the last target to decide whether to start a fade.
 * The state itself is not stored, so a change of the interactable switch or of a canvas group is
 * picked up at the next UpdateTint.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace platform {

namespace {
bool Has(const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); }
void Drop(std::vector<int>& v, int id) { std::erase(v, id); }
} // namespace

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

bool Selectable::IsPressed() const {
    for (int id : _pressed)
        if (Has(_inside, id)) return true;
    return false;
}

Selectable::SelectionState Selectable::CurrentState() const {
    // The order ranks the states: a disabled widget reads as Disabled even with a finger on it,
    // and a press outranks focus.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (IsSelectedState()) return SelectionState::Selected;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(const PointerEventData& e) {
    if (!Has(_pressed, e.PointerId)) _pressed.push_back(e.PointerId);
    if (!Has(_inside, e.PointerId)) _inside.push_back(e.PointerId);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
    Drop(_pressed, e.PointerId);
    Drop(_inside, e.PointerId);
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
    // A pointer that went down elsewhere is ignored, so sliding onto the widget does not press it;
    // one that went down here and left presses it again on return.
    if (Has(_pressed, e.PointerId) && !Has(_inside, e.PointerId)) _inside.push_back(e.PointerId);
}

void Selectable::OnPointerExit(const PointerEventData& e) { Drop(_inside, e.PointerId); }

void Selectable::Awake() {
    if (!_targetGraphic) _targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    if (auto* ui = UiSystem::Current()) ui->AddSelectable(this);
    _tintStarted = false;
}

void Selectable::OnDisable() {
    if (auto* ui = UiSystem::Current()) ui->RemoveSelectable(this);
    // Ids left here could make the widget read as pressed once it is enabled again.
    _pressed.clear();
    _inside.clear();
    if (Graphic* g = _targetGraphic.Get()) g->SetTint(Color::white());
}

void Selectable::UpdateTint(float realSeconds) {
    Graphic* g = _targetGraphic.Get();
    if (!g || _transition != Transition::ColorTint) return;
    Color target;
    switch (CurrentState()) {
    case SelectionState::Disabled: target = _colors.DisabledColor; break;
    case SelectionState::Pressed: target = _colors.PressedColor; break;
    case SelectionState::Selected: target = _colors.SelectedColor; break;
    case SelectionState::Highlighted: target = _colors.HighlightedColor; break;
    default: target = _colors.NormalColor; break;
    }
    target = target * _colors.ColorMultiplier;
    if (!_tintStarted) {
        // The first state shows at once; only changes fade.
        _tintStarted = true;
        _tintFrom = _tintTo = target;
        _tintTime = 1;
    } else if (target != _tintTo) {
        // Starts from the tint now on the graphic, so a change halfway through a fade causes no
        // jump.
        _tintFrom = g->Tint();
        _tintTo = target;
        _tintTime = 0;
    }
    // With a fade of 0.1 s, a frame of 0.02 s adds 0.2; a duration of zero goes straight to the
    // end.
    if (_tintTime < 1)
        _tintTime = _colors.FadeDuration > 0 ? std::min(1.0f, _tintTime + realSeconds / _colors.FadeDuration) : 1;
    g->SetTint(_tintTime >= 1 ? _tintTo : Color::Lerp(_tintFrom, _tintTo, _tintTime));
}

void Selectable::VisitFields(FieldVisitor& v) {
    v("_interactable", _interactable);
    v("_targetGraphic", _targetGraphic);
    v("_colors", _colors);
    v("_transition", _transition);
}

} // namespace platform
