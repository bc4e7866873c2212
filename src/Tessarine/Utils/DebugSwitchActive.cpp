/*
 * Switches its object on or off from the build kind and the debug mode. Awake decides once, and
 * with listenToDebugModeChange each later event from DebugManager runs Refresh again.
 */
#include "Tessarine/Utils/DebugSwitchActive.h"

#include "Tessarine/Utils/DebugManager.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace Tessarine::Utils {

REGISTER_COMPONENT(DebugSwitchActive);

bool DebugSwitchActive::ShouldShow() const {
    if (mode == Modes::ShowInDebugBuild) return platform::Application::IsDebugBuild();
    // Any value other than ShowInDebugBuild ends here, including an invalid one that Awake has
    // logged.
    return DebugManager::IsDebugMode();
}

void DebugSwitchActive::Refresh() {
    GetGameObject()->SetActive(ShouldShow());
}

void DebugSwitchActive::Awake() {
    // An authoring slip is named where the screen loads; the object then follows the mode.
    if (mode != Modes::ShowOnlyInDebugMode && mode != Modes::ShowInDebugBuild)
        platform::Debug::LogError("Field [mode] of " + GetGameObject()->Name() + " has invalid value [" +
                                  std::to_string(static_cast<int>(mode)) + "]");
    // The subscription lasts until OnDestroy rather than until the object is deactivated, so a
    // hidden object can be shown again.
    if (listenToDebugModeChange) DebugManager::onDebugModeChange.Add(this, [this](bool) { Refresh(); });
    Refresh();
}

void DebugSwitchActive::OnDestroy() {
    DebugManager::onDebugModeChange.Remove(this);
}

void DebugSwitchActive::VisitFields(platform::FieldVisitor& v) {
    v("mode", mode);
    v("listenToDebugModeChange", listenToDebugModeChange);
}

} // namespace Tessarine::Utils
