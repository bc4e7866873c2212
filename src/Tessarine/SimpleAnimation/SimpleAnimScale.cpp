/*
 * Shows and hides an object by tweening its local scale between scaleStart and scaleEnd, the same
 * on x, y and z. Immediate requests set the final scale and call back before returning.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimScale.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimScale);

void SimpleAnimScale::Show(Callback onEndStart, bool immediately) {
    Initialize();
    auto* t = GetTransform();
    if (immediately) {
        t->SetLocalScale(platform::Vector3(scaleEnd, scaleEnd, scaleEnd));
        if (onEndStart) onEndStart();
        return;
    }
    // Applied now although the tween may be delayed, so the object stays at scaleStart until it
    // begins.
    t->SetLocalScale(platform::Vector3(scaleStart, scaleStart, scaleStart));
    auto tween = platform::Tweens::Scale(t, scaleEnd, ShowDuration());
    SetupShow(tween, std::move(onEndStart));
}

void SimpleAnimScale::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    auto* t = GetTransform();
    // With hideAnimDuration -1 this is timeDuration, 0.385 by default. If that is 0 the hide is
    // instant; if it is negative too, the tween takes 0.1 s.
    const float duration = HideAnimDuration();
    if (immediately || duration == 0) {
        t->SetLocalScale(platform::Vector3(scaleStart, scaleStart, scaleStart));
        if (onEndHide) onEndHide();
        return;
    }
    auto tween = platform::Tweens::Scale(t, scaleStart, duration > 0 ? duration : 0.1f);
    SetupHide(tween, std::move(onEndHide));
}

void SimpleAnimScale::VisitFields(platform::FieldVisitor& v) {
    SimpleAnimBase::VisitFields(v);
    v("scaleStart", scaleStart);
    v("scaleEnd", scaleEnd);
}

} // namespace Tessarine::SimpleAnimation
