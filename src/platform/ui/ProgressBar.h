// A display-only progress bar (start-up loading, level timers): a value in [0, 1] shown by a
// filled image's fill amount, or by stretching a plain fill rect's right anchor, optionally with
// a label ("{0}%" with {0} the whole percent). With a smoothing time the shown value moves toward
// the set value at one whole bar per `_smoothTime` seconds of real time. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <string>

namespace platform {

class ProgressBar : public Component {
public:
    float Value() const { return _value; }
    void SetValue(float value); // clamped to [0, 1]
    // What is on screen now (trails Value while smoothing).
    float DisplayedValue() const { return _displayed; }
    // Jumps the shown value to the set value.
    void Snap();

    Image* Fill() const { return _fill.Get(); }
    void SetFill(Image* image) { _fill = image; }
    RectTransform* FillRect() const { return _fillRect.Get(); }
    void SetFillRect(RectTransform* r) { _fillRect = r; }
    Text* Label() const { return _label.Get(); }
    void SetLabel(Text* t) { _label = t; }
    float SmoothTime() const { return _smoothTime; }
    void SetSmoothTime(float seconds) { _smoothTime = seconds; }

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Show();

    float _value = 0;
    float _displayed = 0;
    float _smoothTime = 0; // seconds of real time to cover the distance; 0 = instant
    Ref<Image> _fill;
    Ref<RectTransform> _fillRect;
    Ref<Text> _label;
    std::string _labelFormat = "{0}%"; // {0} = whole percent
};

} // namespace platform
