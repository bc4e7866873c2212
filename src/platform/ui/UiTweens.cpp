/*
 * Wraps one widget property per shortcut in a getter and a setter and hands both to Tweens::To
 * with the end value, the duration and the widget as target. The lambdas hold the raw pointer and
 * own nothing, so they do not keep the widget alive. A null widget returns a default Tween before
 * Tweens::To is reached.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Tween UiTweens::GraphicColor(Graphic* g, Color end, float d) {
    if (!g) return {};
    return Tweens::To([g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); }, end, d, g);
}

Tween UiTweens::Fade(Graphic* g, float endAlpha, float d) {
    if (!g) return {};
    return Tweens::To([g] { return g->GetColor().a; },
                      [g](float a) {
                          // Reads the colour again on each call and replaces only alpha, so a red,
                          // green or blue change made while the fade runs is kept.
                          Color c = g->GetColor();
                          c.a = a;
                          g->SetColor(c);
                      },
                      endAlpha, d, g);
}

Tween UiTweens::Fade(CanvasGroup* group, float endAlpha, float d) {
    if (!group) return {};
    return Tweens::To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, endAlpha,
                      d, group);
}

Tween UiTweens::AnchorPos(RectTransform* rect, Vector2 end, float d) {
    if (!rect) return {};
    return Tweens::To([rect] { return rect->AnchoredPosition(); },
                      [rect](Vector2 v) { rect->SetAnchoredPosition(v); }, end, d, rect);
}

Tween UiTweens::FillAmount(Image* image, float end, float d) {
    if (!image) return {};
    return Tweens::To([image] { return image->FillAmount(); }, [image](float v) { image->SetFillAmount(v); },
                      end, d, image);
}

} // namespace platform
