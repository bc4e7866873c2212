/*
 * Ties a Button or Toggle on the same object to FirebaseManager::LogEvent. Start subscribes once
 * OnValidate has found the widget that uiType names, and OnDestroy removes the subscription by the
 * same `this` key.
 */
#include "Tessarine/Firebase/LogFirebaseEventOnClick.h"

#include "Tessarine/Firebase/FirebaseManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Tessarine::FirebaseManagerNS {

REGISTER_COMPONENT(LogFirebaseEventOnClick);

// Checks only the widget that uiType selects: a Toggle on the object does not satisfy
// UIType::Button.
bool LogFirebaseEventOnClick::OnValidate() const {
    if (uiType == UIType::Button && !GetComponent<platform::Button>()) {
        platform::Debug::Log(GetGameObject()->Name() + " LogFirebaseEventOnClick No button component");
        return false;
    }
    if (uiType == UIType::Toggle && !GetComponent<platform::Toggle>()) {
        platform::Debug::Log(GetGameObject()->Name() + " LogFirebaseEventOnClick No toggle component");
        return false;
    }
    return true;
}

void LogFirebaseEventOnClick::Start() {
    // With this off nothing is subscribed here, and the widget check is skipped too.
    if (!autoAddListener) return;
    // A missing widget would leave the event silently unsent: say so.
    if (!OnValidate()) return;
    if (uiType == UIType::Button) {
        GetComponent<platform::Button>()->OnClick().Add(this, [this] { FirebaseManager::LogEvent(eventName); });
    } else {
        // The names are read at the moment of the change, through `this`: on sends eventName, off
        // sends eventName_ToggleOff.
        GetComponent<platform::Toggle>()->OnValueChanged().Add(
            this, [this](bool on) { FirebaseManager::LogEvent(on ? eventName : eventName_ToggleOff); });
    }
}

// Tries both widgets whatever uiType says. The handlers capture `this`, so none may outlive the
// component.
void LogFirebaseEventOnClick::OnDestroy() {
    if (auto* b = GetComponent<platform::Button>()) b->OnClick().Remove(this);
    if (auto* t = GetComponent<platform::Toggle>()) t->OnValueChanged().Remove(this);
}

void LogFirebaseEventOnClick::VisitFields(platform::FieldVisitor& v) {
    v("eventName", eventName);
    v("autoAddListener", autoAddListener);
    v("eventName_ToggleOff", eventName_ToggleOff);
    v("uiType", uiType);
}

} // namespace Tessarine::FirebaseManagerNS
