// One UI element under a screen point, as the event system's raycast reports it. Plain value,
// valid until objects are next destroyed. Main thread only.
#pragma once

namespace platform {

class GameObject;
class Graphic;

struct RaycastResult {
    GameObject* Object = nullptr;
    Graphic* Target = nullptr;
    int SortOrder = 0;  // of the canvas it draws in
    int Depth = 0;      // draw position within that canvas (higher = on top)
};

} // namespace platform
