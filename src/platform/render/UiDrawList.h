// What the UI hands the renderer each frame: per canvas, a list of textured, coloured triangles
// in screen pixels. Written by the UI system, drawn by the renderer over the 3D scene. Main thread.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/render/UiRenderQueue.h"
#include "platform/render/UiTextures.h"

#include <optional>
#include <vector>

namespace platform {

struct UiVertex {
    Vector2 pos; // pixels, origin bottom-left, y up
    Vector2 uv;  // (0,0) = first row of the registered pixels
    Color color; // multiplies the texture; alpha blends
};

struct UiDrawCmd {
    int textureId = 0;              // 0 = plain white
    std::vector<UiVertex> vertices; // triangle list, 3 per triangle
    std::optional<Rect> scissor;    // pixels, bottom-left origin; none = whole screen
};

// One canvas. Lists draw in ascending sortOrder (submission order among equals); the commands
// of a list draw in order.
struct UiDrawList {
    int sortOrder = 0;
    std::vector<UiDrawCmd> cmds;
};

} // namespace platform
