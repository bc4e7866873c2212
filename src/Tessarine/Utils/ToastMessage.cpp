/*
 * Builds a toast by instantiating the template, setting its text and scheduling its destruction.
 * The component may sit below the template's root, so it is searched for among the children, and a
 * tap destroys the whole root rather than this object alone.
 */
#include "Tessarine/Utils/ToastMessage.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

namespace Tessarine::Utils {

REGISTER_COMPONENT(ToastMessage);

ToastMessage* ToastMessage::ShowMessage(const std::string& msg, float destroyAfterSec) {
    platform::GameObject* prefab = platform::Resources::Load(TEMPLATE_PATH);
    if (!prefab) {
        platform::Debug::LogError("[No message prefab found] " + msg);
        return nullptr;
    }
    platform::GameObject* go = platform::Instantiate(prefab);
    ToastMessage* toast = go ? go->GetComponentInChildren<ToastMessage>(true) : nullptr;
    if (!toast) {
        platform::Debug::LogError(std::string("Toast template '") + TEMPLATE_PATH +
                                  "' has no ToastMessage: " + msg);
        // An instance without the component is destroyed at once, since the timed destruction
        // below is never reached for it.
        if (go) platform::Destroy(go);
        return nullptr;
    }
    toast->SetMessage(msg);
    platform::Destroy(go, destroyAfterSec);
    return toast;
}

void ToastMessage::SetMessage(const std::string& msg) {
    if (platform::Text* t = text.Get()) t->SetText(msg);
}

void ToastMessage::Awake() {
    // A button assigned in the template takes precedence; the search runs only when the reference
    // is empty.
    if (!button) button = GetGameObject()->GetComponentInChildren<platform::Button>(true);
    if (platform::Button* b = button.Get()) {
        platform::GameObject* root = GetGameObject()->GetTransform()->Root()->GetGameObject();
        platform::Ref<platform::GameObject> target(root);
        b->OnClick().Add(this, [target] {
            // The reference is resolved at the click, so a root that is already gone is skipped.
            if (platform::GameObject* g = target.Get()) platform::Destroy(g);
        });
    }
    platform::DontDestroyOnLoad(GetGameObject()->GetTransform()->Root()->GetGameObject());
}

void ToastMessage::OnDestroy() {
    if (platform::Button* b = button.Get()) b->OnClick().Remove(this);
}

void ToastMessage::VisitFields(platform::FieldVisitor& v) {
    v("button", button);
    v("text", text);
}

} // namespace Tessarine::Utils
