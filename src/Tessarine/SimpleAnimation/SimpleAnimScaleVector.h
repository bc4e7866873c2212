// Scales a UI element or scene object per axis to show and hide it. Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

#include "platform/math/Vector3.h"

namespace Tessarine::SimpleAnimation {

class SimpleAnimScaleVector : public SimpleAnimBase {
public:
    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(Callback onEndStart, bool immediately) override;
    // A hide duration of exactly 0 hides at once, as if immediately.
    void Hide(Callback onEndHide, bool immediately) override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::Vector3 scaleStart{0, 0, 0};
    platform::Vector3 scaleEnd{1, 1, 1};
};

} // namespace Tessarine::SimpleAnimation
