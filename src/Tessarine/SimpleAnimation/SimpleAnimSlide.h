// Slides a UI element's anchored position (or a scene object's local x and y) between two
// points to show and hide it. Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace Tessarine::SimpleAnimation {

class SimpleAnimSlide : public SimpleAnimBase {
public:
    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(Callback onEndStart, bool immediately) override;
    void Hide(Callback onEndHide, bool immediately) override;
    void Initialize() override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::Vector2 PosStart() const { return posStart; }
    void SetPosStart(platform::Vector2 p) { posStart = p; }
    platform::Vector2 PosEnd() const { return posEnd; }
    void SetPosEnd(platform::Vector2 p) { posEnd = p; }

private:
    void Place(platform::Vector2 p);
    platform::Tween MoveTo(platform::Vector2 p, float duration);

    platform::Vector2 posStart;
    platform::Vector2 posEnd;
    platform::Ref<platform::RectTransform> rect;
    bool _slideInitialized = false;
};

} // namespace Tessarine::SimpleAnimation
