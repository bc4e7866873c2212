/*
 * Registers the empty base-screen template controller as a component.
 */
#include "Tessarine/ScenesManager/TemplateController.h"

#include "platform/core/ComponentRegistry.h"

namespace Tessarine::ScenesManager {

REGISTER_COMPONENT(TemplateController);

} // namespace Tessarine::ScenesManager
