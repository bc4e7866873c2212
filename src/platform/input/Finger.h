// One finger (or the mouse's left button) touching the screen, as the finger events report it.
// Plain value owned by Fingers; copy it to keep it past the handler. Main thread only.
#pragma once

#include "platform/math/Vector2.h"

namespace platform {

struct Finger {
    int Index = 0;                   // lowest free index from 0 while touching; -1 for the mouse
    Vector2 ScreenPosition;          // pixels, origin bottom-left, y up
    Vector2 StartScreenPosition;     // where it went down
    Vector2 LastScreenPosition;      // ScreenPosition of the previous frame
    bool StartedOverGui = false;     // went down over a UI element that blocks input
    float Age = 0;                   // seconds of real time since it went down
    bool IsMouse = false;
    bool Down = false;               // went down this frame
    bool Up = false;                 // lifted this frame (only true inside OnFingerUp)
    bool Cancelled = false;          // lifted by focus loss or the app leaving, not by the player

    Vector2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    // Whether it is over a UI element now (hit-tests the UI at the current position).
    bool IsOverGui() const;
};

} // namespace platform
