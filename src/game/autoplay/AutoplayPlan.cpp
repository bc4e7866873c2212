/*
 * Registers the plan component and hands its steps to field visitors.
 */
#include "game/autoplay/AutoplayPlan.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(AutoplayPlan);

void AutoplayPlan::VisitFields(platform::FieldVisitor& v) { v("steps", steps); }
