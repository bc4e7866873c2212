// Debug lines for development views. The renderer installs a sink; until then they go nowhere.
// Gizmo lines are the editor's kind: drawn only where a sink asks for them. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <functional>

namespace platform {

struct DebugLine {
    Vector3 from, to;
    Color color;
    float duration = 0; // seconds; 0: this frame only
    bool gizmo = false;
};

class DebugDraw {
public:
    static void Line(Vector3 from, Vector3 to, Color color = Color::white(), float duration = 0);
    static void Ray(Vector3 from, Vector3 direction, Color color = Color::white(), float duration = 0);
    static void GizmoRay(Vector3 from, Vector3 direction);
    static Color GizmoColor();
    static void SetGizmoColor(Color color);
    static void SetSink(std::function<void(const DebugLine&)> sink);
};

} // namespace platform
