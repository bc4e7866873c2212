/*
 * Slides an element between two points that are either offsets from its starting place or absolute
 * positions, as moveType says. Initialize stores that starting place, and Show and Hide call it
 * before they turn posStart and posEnd into targets with GetFinalPosition. The targets then go to
 * Place for a jump or to MoveTo for a tween, which the base class receives together with the
 * callback.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimSlideRelative.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimSlideRelative);

void SimpleAnimSlideRelative::Initialize() {
    SimpleAnimBase::Initialize();
    // Show and Hide come through here each time. Without this guard a second request would take
    // the already moved position as initialPos, and the offsets would add up.
    if (_slideInitialized) return;
    _slideInitialized = true;
    rect = dynamic_cast<platform::RectTransform*>(GetTransform());
    if (rect) {
        initialPos = rect->AnchoredPosition();
    } else {
        auto p = GetTransform()->LocalPosition();
        initialPos = {p.x, p.y};
    }
}

platform::Vector2 SimpleAnimSlideRelative::GetFinalPosition(platform::Vector2 p) const {
    // With initialPos (100, 50), an offset of (-300, 0) gives (-200, 50). The result depends on
    // Initialize having run.
    if (moveType == MoveType::Relative) return {initialPos.x + p.x, initialPos.y + p.y};
    return p;
}

void SimpleAnimSlideRelative::Place(platform::Vector2 p) {
    if (rect) rect->SetAnchoredPosition(p);
    else GetTransform()->SetLocalPosition(platform::Vector3(p.x, p.y, 0));
}

platform::Tween SimpleAnimSlideRelative::MoveTo(platform::Vector2 p, float duration) {
    if (rect) return platform::UiTweens::AnchorPos(rect.Get(), p, duration);
    return platform::Tweens::LocalMove(GetTransform(), platform::Vector3(p.x, p.y, 0), duration);
}

void SimpleAnimSlideRelative::Show(Callback onEndStart, bool immediately) {
    Initialize();
    if (immediately) {
        Place(GetFinalPosition(posEnd));
        if (onEndStart) onEndStart();
        return;
    }
    Place(GetFinalPosition(posStart));
    _currentShowTweener = MoveTo(GetFinalPosition(posEnd), ShowDuration());
    SetupShow(_currentShowTweener, std::move(onEndStart));
}

void SimpleAnimSlideRelative::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    if (immediately) {
        Place(GetFinalPosition(posStart));
        if (onEndHide) onEndHide();
        return;
    }
    // The tween starts from the current position, and a duration of 0 or less is replaced by 0.1.
    const float duration = HideAnimDuration();
    _currentHideTweener = MoveTo(GetFinalPosition(posStart), duration > 0 ? duration : 0.1f);
    SetupHide(_currentHideTweener, std::move(onEndHide));
}

void SimpleAnimSlideRelative::VisitFields(platform::FieldVisitor& v) {
    SimpleAnimBase::VisitFields(v);
    v("posStart", posStart);
    v("posEnd", posEnd);
    v("moveType", moveType);
}

} // namespace Tessarine::SimpleAnimation
