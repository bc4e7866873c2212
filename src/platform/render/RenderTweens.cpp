/*
 * Builds tweens from a getter and setter pair over a camera or renderer, giving an empty handle
 * for null.
 */
#include "platform/render/RenderTweens.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tweens.h"

namespace platform {

Tween RenderTweens::FieldOfView(Camera* camera, float endDegrees, float d) {
    if (!camera) return {};
    return Tweens::To([camera] { return camera->FieldOfView(); },
                      [camera](float v) { camera->SetFieldOfView(v); }, endDegrees, d, camera);
}

Tween RenderTweens::MaterialColor(Renderer* renderer, Color end, float d) {
    if (!renderer) return {};
    // GetMaterial clones a shared material on first use, so the tween does not recolour other
    // renderers that share it.
    return Tweens::To([renderer] { return renderer->GetMaterial()->GetColor(); },
                      [renderer](Color c) { renderer->GetMaterial()->SetColor(c); }, end, d, renderer);
}

} // namespace platform
