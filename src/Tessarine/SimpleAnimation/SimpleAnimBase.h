// Base of the show and hide animations of UI elements and scene objects: one tween per request,
// with a duration, a delay, an ease and game or real time, and an end callback. Lives on the
// animated object; SimpleAnimObject fronts it. Main thread only.
//
// With the defaults an element hides itself when created and plays its show at its first frame.
#pragma once

#include "Tessarine/SimpleAnimation/TimeTriggerAnim.h"

#include "platform/core/Component.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace Tessarine::SimpleAnimation {

class SimpleAnimBase : public platform::Component {
public:
    using Callback = std::function<void()>;

    virtual platform::Tween GetShowTweener() { return _currentShowTweener; }
    virtual platform::Tween GetHideTweener() { return _currentHideTweener; }
    virtual void Show(bool immediately);
    // The kinds call onEndStart once their tween ends (at once when immediately).
    virtual void Show(Callback onEndStart, bool immediately);
    virtual void Hide(bool immediately);
    virtual void Hide(Callback onEndHide, bool immediately);
    virtual void Initialize() { initialized = true; }

    float TimeDuration() const { return timeDuration; }
    void SetTimeDuration(float seconds) { timeDuration = seconds; }
    float TimeDelay() const { return timeDelay; }
    void SetTimeDelay(float seconds) { timeDelay = seconds; }
    // The hide's own duration, or the show's when it is negative.
    float HideAnimDuration() const { return hideAnimDuration >= 0 ? hideAnimDuration : timeDuration; }
    void SetHideAnimDuration(float seconds) { hideAnimDuration = seconds; }
    TimeTriggerAnim TriggerAnim() const { return triggerAnim; }
    void SetTriggerAnim(TimeTriggerAnim trigger) { triggerAnim = trigger; }
    bool HideOnAwake() const { return hideOnAwake; }
    void SetHideOnAwake(bool value) { hideOnAwake = value; }
    bool IgnoreTimeScale() const { return ignoreTimeScale; }
    void SetIgnoreTimeScale(bool value) { ignoreTimeScale = value; }
    platform::Ease ShowEase() const { return showEase; }
    void SetShowEase(platform::Ease ease) { showEase = ease; }
    platform::Ease HideEase() const { return hideEase; }
    void SetHideEase(platform::Ease ease) { hideEase = ease; }
    bool Initialized() const { return initialized; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

protected:
    // Seconds a show tween lasts: timeDuration, or 0.1 s when that is 0 or less.
    float ShowDuration() const { return timeDuration > 0 ? timeDuration : 0.1f; }
    // Applies this animation's ease, time base and callback to a show tween (delayed) or a
    // hide tween (never delayed).
    platform::Tween& SetupShow(platform::Tween& tween, Callback onEnd);
    platform::Tween& SetupHide(platform::Tween& tween, Callback onEnd);

    platform::Ease showEase = platform::Ease::Unset;
    platform::Ease hideEase = platform::Ease::Unset;
    bool advancedSetting = true; // authoring only
    float timeDuration = 0.385f; // seconds
    float timeDelay = 0;         // seconds before a show; negative counts as 0
    TimeTriggerAnim triggerAnim = TimeTriggerAnim::OnStart;
    bool hideOnAwake = true;
    bool ignoreTimeScale = false; // real time instead of game time
    float hideAnimDuration = -1;  // seconds; negative: timeDuration
    bool initialized = false;
    platform::Tween _currentShowTweener;
    platform::Tween _currentHideTweener;
};

} // namespace Tessarine::SimpleAnimation
