// A screen's show and hide animation: drives a SimpleAnimObject, optionally at once.
// Placed in a screen and referenced by its Controller. Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimObject.h"

#include "platform/core/Component.h"

#include <functional>

namespace Tessarine::ScenesManager {

class SceneAnimation : public platform::Component {
public:
    using Callback = std::function<void()>;

    // The callback runs once the animation has ended (at once when instant).
    virtual void Show(Callback onEndShow);
    virtual void Hide(Callback onEndHide);

    SimpleAnimation::SimpleAnimObject* AnimObject() const { return animObject.Get(); }
    void SetAnimObject(SimpleAnimation::SimpleAnimObject* anim) { animObject = anim; }

    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<SimpleAnimation::SimpleAnimObject> animObject;
    bool showInstantly = false;
    bool hideInstantly = false;
};

} // namespace Tessarine::ScenesManager
