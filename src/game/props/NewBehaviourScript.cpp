/*
 * Registers the component type, whose Start and Update have empty bodies.
 */
#include "game/props/NewBehaviourScript.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(NewBehaviourScript);
