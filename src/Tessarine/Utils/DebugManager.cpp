/*
 * Holds the debug mode as static state and answers whether a diagnostic applies.
 * SetDebugModeActive stores the mode and then tells the listeners; IsDebugMode and CheckDebugFlag
 * combine it with the build kind. All of this works through statics, so callers need no component.
 */
#include "Tessarine/Utils/DebugManager.h"

#include "Tessarine/Utils/CommonFunctions.h"

#include "platform/core/Application.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Tessarine::Utils {

REGISTER_COMPONENT(DebugManager);

DebugManager::OnDebugModeChange DebugManager::onDebugModeChange;
std::string DebugManager::CurrentStageName;
std::int32_t DebugManager::currentSeed = 0;
bool DebugManager::debugModeActive = false;
platform::Ref<DebugManager> DebugManager::instance;

namespace {
[[maybe_unused]] const bool RESET_EACH_RUN = platform::Engine::OnRunStart(&DebugManager::ResetRunState);
} // namespace

void DebugManager::ResetRunState() {
    // Written directly rather than through SetDebugModeActive, so a reset notifies nobody.
    debugModeActive = false;
    onDebugModeChange.Clear();
    instance = nullptr;
}

void DebugManager::SetDebugModeActive(bool active) {
    // Stored before the event, so a listener that asks for the mode already gets the new value.
    debugModeActive = active;
    onDebugModeChange.Invoke(active);
}

bool DebugManager::IsDebugMode() {
    return platform::Application::IsDebugBuild() && debugModeActive;
}

bool DebugManager::CheckDebugFlag(DebugModeFlag flag) {
    return CheckDebugFlag(flag, platform::Application::IsDebugBuild(), debugModeActive);
}

bool DebugManager::CheckDebugFlag(DebugModeFlag flag, bool debugBuild, bool debugMode) {
    // The one combination that asks for all of its bits.
    if (flag == DebugModeFlag::DebugMode_DevBuild) return debugBuild && debugMode;
    // Any one matching bit is enough. Release with DebugMode (1 + 4 = 5) holds in a release build,
    // or in any build while the mode is on. Always (1 + 2 = 3) holds because one of its two bits
    // fits either build kind.
    const int bits = static_cast<int>(flag);
    return ((bits & static_cast<int>(DebugModeFlag::Release)) && !debugBuild) ||
           ((bits & static_cast<int>(DebugModeFlag::DevBuild)) && debugBuild) ||
           ((bits & static_cast<int>(DebugModeFlag::DebugMode)) && debugMode);
}

void DebugManager::Awake() {
    if (instance && instance.Get() != this)
        platform::Destroy(GetGameObject());
    else
        instance = this;
    CommonFunctions::SetRootThenDontDestroy(GetGameObject());
}

} // namespace Tessarine::Utils
