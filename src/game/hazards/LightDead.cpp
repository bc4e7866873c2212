/*
 * Makes a component without behaviour known to the registry by name.
 */
#include "game/hazards/LightDead.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(LightDead);
