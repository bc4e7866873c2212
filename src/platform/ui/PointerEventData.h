// What a UI pointer handler is told about the finger (or mouse) acting on it. Plain value,
// valid during the call. Main thread only.
#pragma once

#include "platform/math/Vector2.h"

namespace platform {

class GameObject;

struct PointerEventData {
    int PointerId = 0;             // the finger's Index (-1: mouse)
    Vector2 Position;              // pixels, origin bottom-left
    Vector2 PressPosition;         // where it went down
    Vector2 Delta;                 // since the last frame
    GameObject* Target = nullptr;  // topmost raycast target under the pointer now, or null
    bool Dragging = false;         // moved past the drag threshold since it went down
};

} // namespace platform
