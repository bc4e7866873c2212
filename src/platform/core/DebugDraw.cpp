/*
 * Packs development lines into records and hands each at once to a single installed sink; with no
 * sink they are dropped. The sink and the current gizmo colour are shared state without a lock.
 */
#include "platform/core/DebugDraw.h"

namespace platform {

namespace {
struct DrawState {
    std::function<void(const DebugLine&)> sink;
    Color gizmoColor = Color::white();
};
DrawState& D() {
    static DrawState d;
    return d;
}
} // namespace

void DebugDraw::Line(Vector3 from, Vector3 to, Color color, float duration) {
    if (D().sink) D().sink({from, to, color, duration, false});
}

void DebugDraw::Ray(Vector3 from, Vector3 direction, Color color, float duration) {
    // The direction is not normalised: from (1,0,0) along (0,2,0) ends at (1,2,0).
    Line(from, from + direction, color, duration);
}

void DebugDraw::GizmoRay(Vector3 from, Vector3 direction) {
    if (D().sink) D().sink({from, from + direction, D().gizmoColor, 0, true});
}

Color DebugDraw::GizmoColor() { return D().gizmoColor; }
void DebugDraw::SetGizmoColor(Color color) { D().gizmoColor = color; }
void DebugDraw::SetSink(std::function<void(const DebugLine&)> sink) { D().sink = std::move(sink); }

} // namespace platform
