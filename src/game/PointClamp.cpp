/*
 * Adds PointClamp to the component registry; the macro needs the complete class.
 */
#include "game/PointClamp.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(PointClamp);
