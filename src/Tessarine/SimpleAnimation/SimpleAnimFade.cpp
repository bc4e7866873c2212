/*
 * Shows and hides an element by tweening its CanvasGroup's alpha between opacityStart and
 * opacityEnd. Each request initializes, checks for the group, then either sets the final alpha at
 * once or hands a tween to the base's setup.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimFade.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimFade);

void SimpleAnimFade::Initialize() {
    SimpleAnimBase::Initialize();
    // Needs its own flag: the base call above has already set initialized, so that one cannot tell
    // whether the group was looked up.
    if (_fadeInitialized) return;
    _fadeInitialized = true;
    canvasGroup = GetComponent<platform::CanvasGroup>();
}

bool SimpleAnimFade::HasGroup(const Callback& onEnd) {
    if (canvasGroup) return true;
    platform::Debug::LogError(Name() + " SimpleAnimFade has no CanvasGroup");
    if (onEnd) onEnd();
    return false;
}

void SimpleAnimFade::Show(Callback onEndStart, bool immediately) {
    Initialize();
    // On failure HasGroup has already run the callback, so it must not be called again here.
    if (!HasGroup(onEndStart)) return;
    if (immediately) {
        canvasGroup->SetAlpha(opacityEnd);
        if (onEndStart) onEndStart();
        return;
    }
    // Set before the tween, so the element waits at opacityStart during any timeDelay and a
    // repeated show starts over.
    canvasGroup->SetAlpha(opacityStart);
    auto tween = platform::UiTweens::Fade(canvasGroup.Get(), opacityEnd, ShowDuration());
    SetupShow(tween, std::move(onEndStart));
}

void SimpleAnimFade::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    if (!HasGroup(onEndHide)) return;
    if (immediately) {
        canvasGroup->SetAlpha(opacityStart);
        if (onEndHide) onEndHide();
        return;
    }
    auto tween = platform::UiTweens::Fade(canvasGroup.Get(), opacityStart, ShowDuration());
    SetupHide(tween, std::move(onEndHide));
}

void SimpleAnimFade::VisitFields(platform::FieldVisitor& v) {
    SimpleAnimBase::VisitFields(v);
    v("opacityStart", opacityStart);
    v("opacityEnd", opacityEnd);
}

} // namespace Tessarine::SimpleAnimation
