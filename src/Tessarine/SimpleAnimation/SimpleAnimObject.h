// The front of an animated object: forwards show and hide requests to every enabled animation
// component on the same object, each of which calls the end callback when its own tween ends.
// Main thread only.
#pragma once

#include "Tessarine/SimpleAnimation/SimpleAnimBase.h"

#include "platform/core/Component.h"

#include <functional>
#include <vector>

namespace Tessarine::SimpleAnimation {

class SimpleAnimObject : public platform::Component {
public:
    using Callback = std::function<void()>;

    // Collects the animation components of this object, once.
    void Initialize();
    void Show(bool immediately) { Show(Callback{}, immediately); }
    // Called once per enabled component; at once (with an error) when there is none.
    void Show(Callback onEndShow, bool immediately);
    void Hide(bool immediately) { Hide(Callback{}, immediately); }
    void Hide(Callback onEndHide, bool immediately);
    // The first component, or null (logged).
    SimpleAnimBase* GetAnimBase();
    // Of the first component; 0 (logged) when there is none.
    float TimeDuration();
    void SetTimeDuration(float seconds);
    // Follows the last request, not the end of its tweens.
    bool HasShown() const { return hasShown; }

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    std::vector<platform::Ref<SimpleAnimBase>> simpleAnim;
    bool checkInit = false;
    float timeDuration = 0; // never read
    bool hasShown = false;
};

} // namespace Tessarine::SimpleAnimation
