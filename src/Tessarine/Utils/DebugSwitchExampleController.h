// The example screen "DebugSwitchExample" of the debug kit: starts the error logger, flips the
// debug mode (with a toast, then reloads itself so the switches re-read the mode) and throws
// from its "Test" button to show how a failure is logged. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Button.h"

namespace Tessarine::Utils {

class DebugSwitchExampleController : public platform::Component {
public:
    static constexpr const char* SCENE_NAME = "DebugSwitchExample";

    void OnToggleDebugMode();
    [[noreturn]] void OnTest();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Button> _toggleButton;
    platform::Ref<platform::Button> _testButton;
};

} // namespace Tessarine::Utils
