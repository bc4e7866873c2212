/*
 * Registers PointClamp, the marker ObjectControllerBase::OnSelect searches for under the picked
 * part.
 */
#include "game/props/PointClamp.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(PointClamp);
