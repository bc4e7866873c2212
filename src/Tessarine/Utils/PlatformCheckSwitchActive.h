// Hides its object on the platforms listed in `deactivePlatforms` (the program's platform
// identifiers, as stored: LinuxPlayer 13, Android 11). Main thread only.
#pragma once

#include "platform/core/Application.h"
#include "platform/core/Component.h"

#include <vector>

namespace Tessarine::Utils {

class PlatformCheckSwitchActive : public platform::Component {
public:
    bool Active() const { return active; }

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    std::vector<platform::RuntimePlatform> deactivePlatforms;
    bool active = true;
};

} // namespace Tessarine::Utils
