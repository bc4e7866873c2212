/*
 * Emits one billboard per Collect call, coloured by the component and its material. WorldSize
 * feeds both the bounds and the draw, so the two keep the same extent.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(SpriteRenderer);

SpriteRenderer::SpriteRenderer() { SetCastShadows(false); }

float SpriteRenderer::WorldSize() const {
    Vector3 s = GetTransform()->LossyScale();
    // Absolute values keep mirrored objects positive: scale (-2, 1, 1) with _size 0.3 gives 0.6.
    return _size * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SpriteRenderer::WorldBounds() const {
    return Bounds(GetTransform()->Position(), Vector3::one() * WorldSize());
}

void SpriteRenderer::Collect(RenderFrame& frame) const {
    BillboardDraw d;
    d.position = GetTransform()->Position();
    d.size = WorldSize();
    // The default material counts as white, so a sprite without its own material shows _color
    // unchanged; with another material the two colours multiply.
    Color tint = SharedMaterial() == Material::Default() ? Color::white() : DrawMaterial().GetColor();
    d.color = _color * tint;
    d.softness = _softness;
    d.layer = GetGameObject()->Layer();
    frame.billboards.push_back(d);
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v("_color", _color);
    v("_size", _size);
    v("_softness", _softness);
}

} // namespace platform
