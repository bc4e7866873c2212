/*
 * Registers TestScreen under the component type that Screen's JSON names.
 */
#include "Tessarine/ScenesManager/ScreenFixture.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(testsupport::TestScreen);
