// Tween shortcuts for cameras and materials, each the tween's target (see Tweens for how tweens
// run). Main thread only; without a running engine these return inert handles.
#pragma once

#include "platform/math/Color.h"
#include "platform/tween/Tween.h"

namespace platform {

class Camera;
class Renderer;

class RenderTweens {
public:
    static Tween FieldOfView(Camera* camera, float endDegrees, float duration);
    // The renderer's own material instance (Renderer::GetMaterial).
    static Tween MaterialColor(Renderer* renderer, Color end, float duration);
};

} // namespace platform
