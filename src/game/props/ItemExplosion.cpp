/*
 * Registers ItemExplosion as its own component type; all its behaviour is inherited from
 * ItemController.
 */
#include "game/props/ItemExplosion.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(ItemExplosion);
