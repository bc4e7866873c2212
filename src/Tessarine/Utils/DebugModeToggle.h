// Flips or follows the run-time debug mode from a widget on its own object: a button click
// flips it; a toggle shows the mode when it starts and sets it on every change. Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace Tessarine::Utils {

class DebugModeToggle : public platform::Component {
public:
    enum class InteractType { Manual = 0, Button = 1, Toggle = 2 };

    void ToggleDebugMode();
    void ToggleDebugMode(bool active);

    void Start() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    InteractType uiType = InteractType::Button;
};

} // namespace Tessarine::Utils
