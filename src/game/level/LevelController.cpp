/*
 * Registers the level-root component and exposes its camera reference as a field.
 */
#include "game/level/LevelController.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(LevelController);

void LevelController::VisitFields(platform::FieldVisitor& v) { v("Camera", Camera); }
