/*
 * Draws an arrow as three rays: a shaft from pos along direction, and two head strokes that start
 * at the tip, pos + direction. The gizmo and debug variants differ in the DebugDraw calls they
 * make and in how colour is passed, and both take their stroke directions from HeadDirections.
 */
#include "Tessarine/Utils/DrawArrow.h"

#include "platform/core/DebugDraw.h"
#include "platform/math/Quaternion.h"

namespace Tessarine::Utils {

using platform::Color;
using platform::DebugDraw;
using platform::Quaternion;
using platform::Vector3;

namespace {
// The two head strokes, pointing back from the tip on either side.
void HeadDirections(Vector3 direction, float angle, Vector3& right, Vector3& left) {
    Quaternion look = Quaternion::LookRotation(direction);
    // The yaw is applied first, in the arrow's own frame, and look then turns the result into
    // world space. 180 degrees points the stroke back at the tail and the angle opens it sideways:
    // 20 degrees gives yaws of 200 and 160. Both results have unit length, so callers scale them
    // by the head length.
    right = look * Quaternion::Euler(0, 180 + angle, 0) * Vector3(0, 0, 1);
    left = look * Quaternion::Euler(0, 180 - angle, 0) * Vector3(0, 0, 1);
}
} // namespace

void DrawArrow::ForGizmo(Vector3 pos, Vector3 direction, float arrowHeadLength, float arrowHeadAngle) {
    DebugDraw::GizmoRay(pos, direction);
    Vector3 right, left;
    HeadDirections(direction, arrowHeadAngle, right, left);
    DebugDraw::GizmoRay(pos + direction, right * arrowHeadLength);
    DebugDraw::GizmoRay(pos + direction, left * arrowHeadLength);
}

void DrawArrow::ForGizmo(Vector3 pos, Vector3 direction, Color color, float arrowHeadLength, float arrowHeadAngle) {
    // GizmoRay takes no colour argument, so the colour has to be set before the rays are drawn.
    DebugDraw::SetGizmoColor(color);
    ForGizmo(pos, direction, arrowHeadLength, arrowHeadAngle);
}

void DrawArrow::ForDebug(Vector3 pos, Vector3 direction, float arrowHeadLength, float arrowHeadAngle) {
    ForDebug(pos, direction, Color::white(), arrowHeadLength, arrowHeadAngle);
}

void DrawArrow::ForDebug(Vector3 pos, Vector3 direction, Color color, float arrowHeadLength, float arrowHeadAngle) {
    DebugDraw::Ray(pos, direction, color);
    Vector3 right, left;
    HeadDirections(direction, arrowHeadAngle, right, left);
    DebugDraw::Ray(pos + direction, right * arrowHeadLength, color);
    DebugDraw::Ray(pos + direction, left * arrowHeadLength, color);
}

} // namespace Tessarine::Utils
