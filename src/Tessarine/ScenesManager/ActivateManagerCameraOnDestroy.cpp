#include "Tessarine/ScenesManager/ActivateManagerCameraOnDestroy.h"

#include "Tessarine/ScenesManager/Manager.h"
#include "Tessarine/ScenesManager/ManagerObject.h"

#include "platform/core/ComponentRegistry.h"

namespace Tessarine::ScenesManager {

REGISTER_COMPONENT(ActivateManagerCameraOnDestroy);

void ActivateManagerCameraOnDestroy::OnDestroy() {
    // Never starts the manager up while the run is being torn down.
    if (!Manager::IsInitialized()) return;
    if (ManagerObject* o = Manager::Object()) o->ToggleBackgroundCamera(true);
}

} // namespace Tessarine::ScenesManager
