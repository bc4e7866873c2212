/*
 * Maps a value in a range to the anchors of a fill and a handle, and a pointer position back to a
 * value. Presses and drags go through SetFromPointer to SetNormalizedValue and end, like the other
 * setters, in Set, which clamps, redraws and then may notify. Drawing writes anchors only, so the
 * rects move on screen at the next layout.
 */
#include "platform/ui/Slider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(Slider);

namespace {
bool Horizontal(Slider::Direction d) { return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft; }
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
} // namespace

float Slider::Clamp(float v) const {
    // Sorted first, so that the clamp gets its bounds in order even when _minValue is the larger.
    float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return _wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    value = Clamp(value);
    bool changed = value != _value;
    _value = value;
    // Runs even when the value is unchanged, because SetRange relies on it: a value of 5 moves
    // from 0.5 to 0.25 of the track when the range grows from 0..10 to 0..20.
    UpdateVisuals();
    if (changed && notify) _onValueChanged.Invoke(value);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::NormalizedValue() const {
    // A range with no width has no position to work out, so it draws as zero.
    if (Mathf::Approximately(_minValue, _maxValue)) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(_minValue, _maxValue, t)); }

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Set(_value, false);
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    bool rev = Reversed(_direction);
    int axis = Horizontal(_direction) ? 0 : 1;
    auto setAxis = [axis](Vector2& v, float f) { (axis == 0 ? v.x : v.y) = f; };
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 lo = fill->AnchorMin(), hi = fill->AnchorMax();
        // At t = 0.25 a plain slider fills 0 to 0.25 and a reversed one 0.75 to 1, with the handle
        // at the moving edge. The anchors of the other axis are kept.
        setAxis(lo, rev ? 1 - t : 0);
        setAxis(hi, rev ? 1 : t);
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 lo = handle->AnchorMin(), hi = handle->AnchorMax();
        setAxis(lo, rev ? 1 - t : t);
        setAxis(hi, rev ? 1 - t : t);
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
    // The track is the fill's parent when there is one, else the slider itself.
    RectTransform* area = nullptr;
    if (RectTransform* fill = _fillRect.Get()) area = dynamic_cast<RectTransform*>(fill->Parent());
    if (!area) area = dynamic_cast<RectTransform*>(GetTransform());
    if (!area) return;
    Vector2 local;
    if (!area->ScreenPointToLocal(screenPoint, local)) return;
    // The laid-out rect comes from the same layout as the transform used just above. With x = -50
    // and a width of 200, a local x of 0 gives t = 0.25, or 0.75 when reversed.
    const Rect& r = area->LaidOutRect();
    bool horizontal = Horizontal(_direction);
    float extent = horizontal ? r.width : r.height;
    if (extent <= 0) return;
    float t = Mathf::Clamp01(horizontal ? (local.x - r.x) / r.width : (local.y - r.y) / r.height);
    if (Reversed(_direction)) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.Position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.Position);
}

void Slider::Awake() {
    Selectable::Awake();
    // The loaded value is clamped without raising the change event.
    _value = Clamp(_value);
    UpdateVisuals();
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    v("_minValue", _minValue);
    v("_maxValue", _maxValue);
    v("_value", _value);
    v("_wholeNumbers", _wholeNumbers);
    v("_direction", _direction);
    v("_fillRect", _fillRect);
    v("_handleRect", _handleRect);
}

} // namespace platform
