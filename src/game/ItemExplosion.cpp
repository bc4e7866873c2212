/*
 * Registers ItemExplosion as a component at file scope, outside any function.
 */
#include "game/ItemExplosion.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(ItemExplosion);
