// A value between a minimum and a maximum picked by dragging along the widget: moves the fill
// rect's far anchor and the handle's anchors to match; OnValueChanged reports changes except
// those made by SetValueWithoutNotify. Also a read-only bar when not interactable (loading bars).
// Main thread only.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

class Slider : public Selectable {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float Value() const { return _value; }
    void SetValue(float value);             // clamped (rounded with whole numbers); notifies
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);
    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool value) { _wholeNumbers = value; }
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction d) { _direction = d; }
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* r) { _fillRect = r; }
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* r) { _handleRect = r; }
    Event<float>& OnValueChanged() { return _onValueChanged; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override;
    void VisitFields(FieldVisitor& v) override;

private:
    float Clamp(float v) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(Vector2 screenPoint);

    float _minValue = 0;
    float _maxValue = 1;
    float _value = 0;
    bool _wholeNumbers = false;
    Direction _direction = Direction::LeftToRight;
    Ref<RectTransform> _fillRect;
    Ref<RectTransform> _handleRect;
    Event<float> _onValueChanged;
};

} // namespace platform
