// Tween shortcuts for UI widgets, each the tween's target (see Tweens for how tweens run).
// Main thread only; without a running engine these return inert handles.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"

namespace platform {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

class UiTweens {
public:
    static Tween GraphicColor(Graphic* graphic, Color end, float duration);
    static Tween Fade(Graphic* graphic, float endAlpha, float duration); // the colour's alpha only
    static Tween Fade(CanvasGroup* group, float endAlpha, float duration);
    static Tween AnchorPos(RectTransform* rect, Vector2 end, float duration); // anchored position
    static Tween FillAmount(Image* image, float end, float duration);
};

} // namespace platform
