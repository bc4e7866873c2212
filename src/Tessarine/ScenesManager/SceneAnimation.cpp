/*
 * Passes a screen's show or hide request to its SimpleAnimObject, adding the authored instant
 * flag. When no object is set it logs an error and runs the callback itself.
 */
#include "Tessarine/ScenesManager/SceneAnimation.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Tessarine::ScenesManager {

REGISTER_COMPONENT(SceneAnimation);

void SceneAnimation::Show(Callback onEndShow) {
    // Returning here keeps the fallback below from ending the request a second time. The object
    // hands the callback to each enabled animation, so it may run more than once.
    if (auto* anim = animObject.Get()) {
        anim->Show(std::move(onEndShow), showInstantly);
        return;
    }
    // Without its animation the screen still has to finish showing.
    platform::Debug::LogError(GetGameObject()->Name() + " SceneAnimation has no animObject");
    if (onEndShow) onEndShow();
}

void SceneAnimation::Hide(Callback onEndHide) {
    if (auto* anim = animObject.Get()) {
        anim->Hide(std::move(onEndHide), hideInstantly);
        return;
    }
    platform::Debug::LogError(GetGameObject()->Name() + " SceneAnimation has no animObject");
    if (onEndHide) onEndHide();
}

void SceneAnimation::VisitFields(platform::FieldVisitor& v) {
    v("animObject", animObject);
    v("showInstantly", showInstantly);
    v("hideInstantly", hideInstantly);
}

} // namespace Tessarine::ScenesManager
