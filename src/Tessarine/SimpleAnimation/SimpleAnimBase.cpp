/*
 * Holds what the animation kinds share: when they start and how their tweens are set up. The
 * one-argument Show and Hide pass an empty callback to the virtual two-argument forms, which the
 * kinds override. Awake can hide the element at once, and OnEnable or Start then plays the show,
 * depending on triggerAnim.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

#include <algorithm>

namespace Tessarine::SimpleAnimation {

void SimpleAnimBase::Show(bool immediately) {
    Initialize();
    Show(Callback{}, immediately);
}

// Does not call the callback, so an overriding kind must report the end itself.
void SimpleAnimBase::Show(Callback, bool) { Initialize(); }

void SimpleAnimBase::Hide(bool immediately) {
    Initialize();
    Hide(Callback{}, immediately);
}

void SimpleAnimBase::Hide(Callback, bool) { Initialize(); }

void SimpleAnimBase::Awake() {
    Initialize();
    if (hideOnAwake) Hide(true);
}

void SimpleAnimBase::OnEnable() {
    if (triggerAnim == TimeTriggerAnim::OnEnable) Show(false);
}

void SimpleAnimBase::Start() {
    if (triggerAnim == TimeTriggerAnim::OnStart) Show(false);
}

platform::Tween& SimpleAnimBase::SetupShow(platform::Tween& tween, Callback onEnd) {
    // A timeDelay of -2 becomes 0, while 0.5 holds the show back half a second.
    tween.SetEase(showEase).SetDelay(std::max(timeDelay, 0.0f)).SetUpdate(ignoreTimeScale);
    if (onEnd) tween.OnComplete(std::move(onEnd));
    return tween;
}

platform::Tween& SimpleAnimBase::SetupHide(platform::Tween& tween, Callback onEnd) {
    tween.SetEase(hideEase).SetUpdate(ignoreTimeScale);
    if (onEnd) tween.OnComplete(std::move(onEnd));
    return tween;
}

void SimpleAnimBase::VisitFields(platform::FieldVisitor& v) {
    v("showEase", showEase);
    v("hideEase", hideEase);
    v("advancedSetting", advancedSetting);
    v("timeDuration", timeDuration);
    v("timeDelay", timeDelay);
    v("triggerAnim", triggerAnim);
    v("hideOnAwake", hideOnAwake);
    v("ignoreTimeScale", ignoreTimeScale);
    v("hideAnimDuration", hideAnimDuration);
}

} // namespace Tessarine::SimpleAnimation
