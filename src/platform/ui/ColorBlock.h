// The tints a selectable widget shows per state, multiplied over its target graphic's colour,
// and how fast it fades between them. Plain authored record.
#pragma once

#include "platform/math/Color.h"

namespace platform {

struct ColorBlock {
    Color NormalColor = Color::white();
    Color HighlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color SelectedColor{0.96f, 0.96f, 0.96f, 1};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float ColorMultiplier = 1;
    float FadeDuration = 0.1f; // seconds of real time

    template <class V>
    void Fields(V& v) {
        v("NormalColor", NormalColor);
        v("HighlightedColor", HighlightedColor);
        v("PressedColor", PressedColor);
        v("SelectedColor", SelectedColor);
        v("DisabledColor", DisabledColor);
        v("ColorMultiplier", ColorMultiplier);
        v("FadeDuration", FadeDuration);
    }
};

} // namespace platform
