/*
 * Connects a button or toggle on the same object to the debug mode in DebugManager. Start
 * subscribes according to uiType, and Manual subscribes to nothing, leaving the calls to other
 * code.
 */
#include "Tessarine/Utils/DebugModeToggle.h"

#include "Tessarine/Utils/DebugManager.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

namespace Tessarine::Utils {

REGISTER_COMPONENT(DebugModeToggle);

void DebugModeToggle::ToggleDebugMode() {
    DebugManager::SetDebugModeActive(!DebugManager::DebugModeActive());
}

void DebugModeToggle::ToggleDebugMode(bool active) {
    DebugManager::SetDebugModeActive(active);
}

void DebugModeToggle::Start() {
    if (uiType == InteractType::Toggle) {
        if (auto* toggle = GetGameObject()->GetComponent<platform::Toggle>()) {
            // Set without notifying, as showing the current mode must not write it back and raise
            // the mode event.
            toggle->SetIsOnWithoutNotify(DebugManager::DebugModeActive());
            toggle->OnValueChanged().Add(this, [this](bool on) { ToggleDebugMode(on); });
        }
    } else if (uiType == InteractType::Button) {
        if (auto* button = GetGameObject()->GetComponent<platform::Button>())
            button->OnClick().Add(this, [this] { ToggleDebugMode(); });
    }
}

void DebugModeToggle::OnDestroy() {
    // The handlers capture this, so they must not outlive the component. Both widget kinds are
    // tried, whatever uiType says.
    if (auto* toggle = GetGameObject()->GetComponent<platform::Toggle>())
        toggle->OnValueChanged().Remove(this);
    if (auto* button = GetGameObject()->GetComponent<platform::Button>()) button->OnClick().Remove(this);
}

void DebugModeToggle::VisitFields(platform::FieldVisitor& v) {
    v("uiType", uiType);
}

} // namespace Tessarine::Utils
