/*
 * Looks up the running platform in the list once, at Start. A match clears the active flag and
 * deactivates the object; no match, as with an empty list, leaves both as they were.
 */
#include "Tessarine/Utils/PlatformCheckSwitchActive.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"

#include <algorithm>

namespace Tessarine::Utils {

REGISTER_COMPONENT(PlatformCheckSwitchActive);

void PlatformCheckSwitchActive::Start() {
    const auto current = platform::Application::Platform();
    if (std::find(deactivePlatforms.begin(), deactivePlatforms.end(), current) == deactivePlatforms.end())
        return;
    active = false;
    GetGameObject()->SetActive(false);
}

void PlatformCheckSwitchActive::VisitFields(platform::FieldVisitor& v) {
    v("deactivePlatforms", deactivePlatforms);
    v("active", active);
}

} // namespace Tessarine::Utils
