/*
 * Moves an element between posStart and posEnd, at once or over time. Show and Hide first call
 * Initialize, which fills rect once; rect then decides whether Place and MoveTo work on the
 * anchored or the local position. A timed move is handed with its callback to the base class,
 * while an immediate one runs the callback before returning.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimSlide.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimSlide);

void SimpleAnimSlide::Initialize() {
    SimpleAnimBase::Initialize();
    if (_slideInitialized) return;
    _slideInitialized = true;
    rect = dynamic_cast<platform::RectTransform*>(GetTransform());
}

void SimpleAnimSlide::Place(platform::Vector2 p) {
    if (rect) rect->SetAnchoredPosition(p);
    else GetTransform()->SetLocalPosition(platform::Vector3(p.x, p.y, 0));
}

platform::Tween SimpleAnimSlide::MoveTo(platform::Vector2 p, float duration) {
    if (rect) return platform::UiTweens::AnchorPos(rect.Get(), p, duration);
    return platform::Tweens::LocalMove(GetTransform(), platform::Vector3(p.x, p.y, 0), duration);
}

void SimpleAnimSlide::Show(Callback onEndStart, bool immediately) {
    Initialize();
    if (immediately) {
        Place(posEnd);
        if (onEndStart) onEndStart();
        return;
    }
    Place(posStart);
    _currentShowTweener = MoveTo(posEnd, ShowDuration());
    SetupShow(_currentShowTweener, std::move(onEndStart));
}

void SimpleAnimSlide::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    if (immediately) {
        Place(posStart);
        if (onEndHide) onEndHide();
        return;
    }
    // Unlike Show, a timed hide starts from wherever the element stands, so there is no jump. A
    // duration of 0 or less becomes 0.1.
    const float duration = HideAnimDuration();
    _currentHideTweener = MoveTo(posStart, duration > 0 ? duration : 0.1f);
    SetupHide(_currentHideTweener, std::move(onEndHide));
}

void SimpleAnimSlide::VisitFields(platform::FieldVisitor& v) {
    SimpleAnimBase::VisitFields(v);
    v("posStart", posStart);
    v("posEnd", posEnd);
}

} // namespace Tessarine::SimpleAnimation
