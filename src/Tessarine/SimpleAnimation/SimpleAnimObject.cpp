/*
 * Fans one show or hide request out to the animation components on its object. The list is
 * collected on first use, from Awake or from whichever call comes earlier, and then kept. The
 * callback goes to each enabled component, while the getters look only at the first one.
 */
#include "Tessarine/SimpleAnimation/SimpleAnimObject.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Tessarine::SimpleAnimation {

REGISTER_COMPONENT(SimpleAnimObject);

void SimpleAnimObject::Awake() { Initialize(); }

void SimpleAnimObject::Initialize() {
    // Collected once, so components added to the object later are not picked up.
    if (checkInit) return;
    checkInit = true;
    std::vector<SimpleAnimBase*> found;
    GetGameObject()->GetComponents(found);
    simpleAnim.assign(found.begin(), found.end());
}

void SimpleAnimObject::Show(Callback onEndShow, bool immediately) {
    Initialize();
    if (simpleAnim.empty()) {
        platform::Debug::LogError(GetGameObject()->Name() + " Show failed, there is no Simple Anim component");
        if (onEndShow) onEndShow();
    } else {
        // Copied: a callback may change the list's owner.
        auto anims = simpleAnim;
        // The callback is passed on without a move because each component needs it: with three
        // enabled, it runs three times. Disabled or destroyed ones are skipped.
        for (auto& a : anims)
            if (a && a->Enabled()) a->Show(onEndShow, immediately);
    }
    // Set after the loop, so a callback that runs during an immediate show still reads the
    // previous value.
    hasShown = true;
}

void SimpleAnimObject::Hide(Callback onEndHide, bool immediately) {
    Initialize();
    if (simpleAnim.empty()) {
        platform::Debug::LogError(GetGameObject()->Name() + " Hide failed, there is no Simple Anim component");
        if (onEndHide) onEndHide();
    } else {
        auto anims = simpleAnim;
        for (auto& a : anims)
            if (a && a->Enabled()) a->Hide(onEndHide, immediately);
    }
    hasShown = false;
}

SimpleAnimBase* SimpleAnimObject::GetAnimBase() {
    Initialize();
    if (simpleAnim.empty() || !simpleAnim.front()) {
        platform::Debug::LogError("This SimpleAnimObject does not have any SimpleAnimBase component");
        return nullptr;
    }
    return simpleAnim.front().Get();
}

float SimpleAnimObject::TimeDuration() {
    Initialize();
    if (simpleAnim.empty() || !simpleAnim.front()) {
        platform::Debug::LogError("SimpleObject has no SimpleAnimBase");
        return 0;
    }
    return simpleAnim.front()->TimeDuration();
}

void SimpleAnimObject::SetTimeDuration(float seconds) {
    // Collects first, so a duration set before Awake still reaches the components.
    Initialize();
    for (auto& a : simpleAnim)
        if (a) a->SetTimeDuration(seconds);
}

void SimpleAnimObject::VisitFields(platform::FieldVisitor& v) {
    v("timeDuration", timeDuration);
}

} // namespace Tessarine::SimpleAnimation
