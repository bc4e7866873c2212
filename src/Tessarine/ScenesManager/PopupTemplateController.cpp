/*
 * Registers the empty pop-up template controller as a component.
 */
#include "Tessarine/ScenesManager/PopupTemplateController.h"

#include "platform/core/ComponentRegistry.h"

namespace Tessarine::ScenesManager {

REGISTER_COMPONENT(PopupTemplateController);

} // namespace Tessarine::ScenesManager
