/*
 * Keeps a set value and a displayed one, with Update walking the second toward the first, and
 * draws the displayed one on whichever of fill image, fill rect and label are set.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(ProgressBar);

void ProgressBar::SetValue(float value) {
    _value = Mathf::Clamp01(value);
    if (_smoothTime <= 0) _displayed = _value;
    Show();
}

void ProgressBar::Snap() {
    _displayed = _value;
    Show();
}

void ProgressBar::Awake() {
    _value = Mathf::Clamp01(_value);
    Snap();
}

void ProgressBar::Update() {
    if (_displayed == _value) return;
    // The step is a share of the whole bar, so with a smooth time of 2 s, going from 0.2 to 0.7
    // takes 1 s, not 2.
    float step = _smoothTime > 0 ? Time::UnscaledDeltaTime() / _smoothTime : 1;
    _displayed = Mathf::MoveTowards(_displayed, _value, step);
    Show();
}

void ProgressBar::Show() {
    if (Image* fill = _fill.Get()) fill->SetFillAmount(_displayed);
    if (RectTransform* rect = _fillRect.Get()) rect->SetAnchorMax({_displayed, rect->AnchorMax().y});
    if (Text* label = _label.Get()) {
        std::string text = _labelFormat;
        auto at = text.find("{0}");
        // Rounds to the nearest percent, so 0.456 shows as 46; a format without {0} is shown as it
        // stands.
        if (at != std::string::npos) text.replace(at, 3, std::to_string(int(std::lround(_displayed * 100))));
        label->SetText(text);
    }
}

void ProgressBar::VisitFields(FieldVisitor& v) {
    v("_value", _value);
    v("_smoothTime", _smoothTime);
    v("_fill", _fill);
    v("_fillRect", _fillRect);
    v("_label", _label);
    v("_labelFormat", _labelFormat);
}

} // namespace platform
