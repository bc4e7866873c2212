// On a screen's own camera: switches the manager's background camera back on when the screen's
// camera goes, so the screen after it is not left without one. Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace Tessarine::ScenesManager {

class ActivateManagerCameraOnDestroy : public platform::Component {
public:
    void OnDestroy() override;
};

} // namespace Tessarine::ScenesManager
