/*
 * Tweens the local scale between two vectors, so each axis can have its own range. A scaleStart of
 * (1, 0, 1), for example, opens the object along y only. Show resets to scaleStart first; Hide
 * starts from the current scale.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimScaleVector.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimScaleVector);

void SimpleAnimScaleVector::Show(Callback onEndStart, bool immediately) {
    Initialize();
    auto* t = GetTransform();
    if (immediately) {
        t->SetLocalScale(scaleEnd);
        if (onEndStart) onEndStart();
        return;
    }
    t->SetLocalScale(scaleStart);
    auto tween = platform::Tweens::Scale(t, scaleEnd, ShowDuration());
    SetupShow(tween, std::move(onEndStart));
}

void SimpleAnimScaleVector::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    auto* t = GetTransform();
    const float duration = HideAnimDuration();
    // A hideAnimDuration of 0.2 gives a 0.2 s tween and 0 ends here, calling back before Hide
    // returns.
    if (immediately || duration == 0) {
        t->SetLocalScale(scaleStart);
        if (onEndHide) onEndHide();
        return;
    }
    auto tween = platform::Tweens::Scale(t, scaleStart, duration > 0 ? duration : 0.1f);
    SetupHide(tween, std::move(onEndHide));
}

void SimpleAnimScaleVector::VisitFields(platform::FieldVisitor& v) {
    SimpleAnimBase::VisitFields(v);
    v("scaleStart", scaleStart);
    v("scaleEnd", scaleEnd);
}

} // namespace Tessarine::SimpleAnimation
