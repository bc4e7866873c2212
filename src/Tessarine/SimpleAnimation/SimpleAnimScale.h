// Scales a UI element or scene object by one factor on all axes to show and hide it.
// Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

namespace Tessarine::SimpleAnimation {

class SimpleAnimScale : public SimpleAnimBase {
public:
    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(Callback onEndStart, bool immediately) override;
    // A hide duration of exactly 0 hides at once, as if immediately.
    void Hide(Callback onEndHide, bool immediately) override;
    void VisitFields(platform::FieldVisitor& v) override;

    float scaleStart = 0;
    float scaleEnd = 1;
};

} // namespace Tessarine::SimpleAnimation
