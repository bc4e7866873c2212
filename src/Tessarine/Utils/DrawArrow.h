// Direction arrows for debugging views: a ray and a two-stroke head.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace Tessarine::Utils {

// Draws a ray from pos to pos + direction, so the vector's length is the shaft's length, with head
// strokes arrowHeadLength long at arrowHeadAngle degrees to the shaft. Without a colour argument,
// ForGizmo leaves the gizmo colour as it was set before, while ForDebug draws in white.
class DrawArrow {
public:
    static void ForGizmo(platform::Vector3 pos, platform::Vector3 direction, float arrowHeadLength = 0.25f,
                         float arrowHeadAngle = 20.0f);
    static void ForGizmo(platform::Vector3 pos, platform::Vector3 direction, platform::Color color,
                         float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
    static void ForDebug(platform::Vector3 pos, platform::Vector3 direction, float arrowHeadLength = 0.25f,
                         float arrowHeadAngle = 20.0f);
    static void ForDebug(platform::Vector3 pos, platform::Vector3 direction, platform::Color color,
                         float arrowHeadLength = 0.25f, float arrowHeadAngle = 20.0f);
};

} // namespace Tessarine::Utils
