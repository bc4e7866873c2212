// Shows its object only in debug builds, or only while the debug mode is on in a debug build.
// With listenToDebugModeChange it follows every change of the mode, also while it is hidden.
// Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace Tessarine::Utils {

class DebugSwitchActive : public platform::Component {
public:
    enum class Modes { ShowOnlyInDebugMode = 0, ShowInDebugBuild = 2 };
    // Awake names an authored value with no member itself, so loading takes any number.
    friend constexpr bool EnumTakesAnyValue(Modes) { return true; }

    // Whether the object should be shown now.
    bool ShouldShow() const;
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    Modes mode = Modes::ShowOnlyInDebugMode;
    bool listenToDebugModeChange = false;
};

} // namespace Tessarine::Utils
