/*
 * Runs the UI hit test held by Fingers at the current position, so the answer may differ from
 * StartedOverGui.
 */
#include "platform/input/Finger.h"

#include "platform/input/Fingers.h"

namespace platform {

bool Finger::IsOverGui() const { return Fingers::IsOverGui(ScreenPosition); }

} // namespace platform
