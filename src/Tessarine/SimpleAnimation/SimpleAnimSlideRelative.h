// Slides a UI element (or a scene object's local x and y) relative to where it stood when the
// animation was set up, or between absolute points. Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace Tessarine::SimpleAnimation {

class SimpleAnimSlideRelative : public SimpleAnimBase {
public:
    enum class MoveType { LocalPosition = 0, Relative = 1 };

    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(Callback onEndStart, bool immediately) override;
    void Hide(Callback onEndHide, bool immediately) override;
    // Takes the starting place once, so later requests keep measuring from it.
    void Initialize() override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::Vector2 PosStart() const { return posStart; }
    void SetPosStart(platform::Vector2 p) { posStart = p; }
    platform::Vector2 PosEnd() const { return posEnd; }
    void SetPosEnd(platform::Vector2 p) { posEnd = p; }
    platform::Vector2 InitialPos() const { return initialPos; }
    // initialPos + p when relative, else p.
    platform::Vector2 GetFinalPosition(platform::Vector2 p) const;

private:
    void Place(platform::Vector2 p);
    platform::Tween MoveTo(platform::Vector2 p, float duration);

    platform::Vector2 posStart;
    platform::Vector2 posEnd;
    platform::Vector2 initialPos;
    platform::Ref<platform::RectTransform> rect;
    MoveType moveType = MoveType::Relative;
    bool _slideInitialized = false;
};

} // namespace Tessarine::SimpleAnimation
