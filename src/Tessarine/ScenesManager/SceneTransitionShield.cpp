/*
 * Fades the overlay by tweening its image colour between startColor and endColor. Show switches
 * the object on first, and Hide switches it off once the tween completes. Both kill the image's
 * running tween and set their own starting colour, so the latest call wins.
 */
#include "Tessarine/ScenesManager/SceneTransitionShield.h"

#include "Tessarine/ScenesManager/Manager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace Tessarine::ScenesManager {

REGISTER_COMPONENT(SceneTransitionShield);

void SceneTransitionShield::Awake() { Initialize(); }

// Show and Hide call this too, so they work before Awake has run. The lookup happens once, even
// when it finds no image.
void SceneTransitionShield::Initialize() {
    if (initialized) return;
    initialized = true;
    m_Image = GetComponent<platform::Image>();
}

void SceneTransitionShield::Show() {
    Initialize();
    platform::Image* image = m_Image.Get();
    GetGameObject()->SetActive(true);
    if (!image) return;
    // A fade still running (a load right after a fade-in) would otherwise switch the overlay
    // off halfway through this one.
    platform::Tweens::Kill(image);
    image->SetColor(startColor);
    platform::UiTweens::GraphicColor(image, endColor, Manager::SceneFadeDuration()).SetUpdate(true);
}

void SceneTransitionShield::Hide() {
    Initialize();
    platform::Image* image = m_Image.Get();
    if (!image) {
        GetGameObject()->SetActive(false);
        return;
    }
    platform::Tweens::Kill(image);
    image->SetColor(endColor);
    // The tween may outlast the object, so the completion goes through a Ref and does nothing once
    // it is gone.
    platform::Ref<platform::GameObject> self(GetGameObject());
    platform::UiTweens::GraphicColor(image, startColor, Manager::SceneFadeDuration())
        .SetUpdate(true)
        .OnComplete([self] {
            if (platform::GameObject* go = self.Get()) go->SetActive(false);
        });
}

void SceneTransitionShield::VisitFields(platform::FieldVisitor& v) {
    v("startColor", startColor);
    v("endColor", endColor);
}

} // namespace Tessarine::ScenesManager
