/*
 * Enters DestroyManager in the component registry through a file-scope macro.
 */
#include "game/DestroyManager.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(DestroyManager);
