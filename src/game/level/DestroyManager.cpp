/*
 * Makes an empty marker component known to the registry by name.
 */
#include "game/level/DestroyManager.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(DestroyManager);
