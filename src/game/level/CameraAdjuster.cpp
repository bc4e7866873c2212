/*
 * Registers a component whose whole code is inline in its class.
 */
#include "game/level/CameraAdjuster.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(CameraAdjuster);
