// Fades a UI element and its children through the canvas group on its object.
// Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

#include "platform/ui/CanvasGroup.h"

namespace Tessarine::SimpleAnimation {

class SimpleAnimFade : public SimpleAnimBase {
public:
    using SimpleAnimBase::Hide;
    using SimpleAnimBase::Show;
    void Show(Callback onEndStart, bool immediately) override;
    void Hide(Callback onEndHide, bool immediately) override;
    void Initialize() override;
    void VisitFields(platform::FieldVisitor& v) override;

    float opacityStart = 0;
    float opacityEnd = 1;

private:
    // False (logged) when the object has no group: the request then ends at once so a screen
    // waiting on it is not held.
    bool HasGroup(const Callback& onEnd);

    platform::Ref<platform::CanvasGroup> canvasGroup;
    bool _fadeInitialized = false;
};

} // namespace Tessarine::SimpleAnimation
