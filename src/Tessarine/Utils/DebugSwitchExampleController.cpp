/*
 * Drives an example scene with two buttons, one flipping the debug mode and one throwing an
 * exception. Start initialises ErrorLogger before it connects the buttons, and OnDestroy
 * disconnects them; either button may be unassigned.
 */
#include "Tessarine/Utils/DebugSwitchExampleController.h"

#include "Tessarine/Utils/DebugManager.h"
#include "Tessarine/Utils/ErrorLogger.h"
#include "Tessarine/Utils/ToastMessage.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneManager.h"

#include <stdexcept>

namespace Tessarine::Utils {

REGISTER_COMPONENT(DebugSwitchExampleController);

void DebugSwitchExampleController::Start() {
    ErrorLogger::Initialize(nullptr);
    if (platform::Button* b = _toggleButton.Get()) b->OnClick().Add(this, [this] { OnToggleDebugMode(); });
    if (platform::Button* b = _testButton.Get()) b->OnClick().Add(this, [this] { OnTest(); });
}

void DebugSwitchExampleController::OnDestroy() {
    for (platform::Button* b : {_toggleButton.Get(), _testButton.Get()})
        if (b) b->OnClick().Remove(this);
}

void DebugSwitchExampleController::OnToggleDebugMode() {
    DebugManager::SetDebugModeActive(!DebugManager::DebugModeActive());
    ToastMessage::ShowMessage(
        std::string("DebugModeActive: ") + (DebugManager::DebugModeActive() ? "True" : "False"), 5);
    // The mode is static and outlives the load, so a DebugSwitchActive in the loaded scene reads
    // the new value in its Awake even if it does not listen for changes.
    platform::SceneManager::LoadScene(SCENE_NAME);
}

void DebugSwitchExampleController::OnTest() {
    // Thrown on purpose and not caught here, so it leaves through the button's click event.
    throw std::runtime_error("Test");
}

void DebugSwitchExampleController::VisitFields(platform::FieldVisitor& v) {
    v("_toggleButton", _toggleButton);
    v("_testButton", _testButton);
}

} // namespace Tessarine::Utils
