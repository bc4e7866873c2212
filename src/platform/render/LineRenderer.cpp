/*
 * Stores the points of a line and, in Collect, turns them into a LineDraw with world-space points
 * and tinted end colours for the frame. WorldBounds applies the same local-to-world rule, so the
 * box matches what is drawn.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderFrame.h"

namespace platform {

REGISTER_COMPONENT(LineRenderer);

LineRenderer::LineRenderer() { SetCastShadows(false); }

void LineRenderer::SetPositionCount(int count) {
    if (count < 0) count = 0;
    // The last point is copied before resizing: growing {A, B} to 4 gives {A, B, B, B}. A negative
    // count empties the list.
    Vector3 fill = _positions.empty() ? Vector3::zero() : _positions.back();
    _positions.resize(size_t(count), fill);
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= int(_positions.size())) return Vector3::zero();
    return _positions[size_t(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= int(_positions.size())) return;
    _positions[size_t(index)] = position;
}

Bounds LineRenderer::WorldBounds() const {
    if (_positions.empty()) return Renderer::WorldBounds();
    auto world = [&](Vector3 p) { return _useWorldSpace ? p : GetTransform()->TransformPoint(p); };
    // Starting from the first point rather than a default box keeps the world origin out of the
    // bounds.
    Bounds b(world(_positions[0]), Vector3::zero());
    for (auto& p : _positions) b.Encapsulate(world(p));
    // The points only mark the centre line, so the wider end's width is added.
    b.Expand(std::max(_startWidth, _endWidth));
    return b;
}

void LineRenderer::Collect(RenderFrame& frame) const {
    // One point has no segment to draw.
    if (_positions.size() < 2) return;
    LineDraw d;
    d.points.reserve(_positions.size());
    if (_useWorldSpace) d.points = _positions;
    else
        for (auto& p : _positions) d.points.push_back(GetTransform()->TransformPoint(p));
    // The material tints the ribbon, so a prop's line can be recoloured like any renderer.
    Color tint = DrawMaterial().GetColor();
    // The default material is 0.9 grey, which would dim a white line to 0.9. The test compares
    // pointers, so a clone of the default does tint.
    if (SharedMaterial() == Material::Default()) tint = Color::white();
    d.startWidth = _startWidth;
    d.endWidth = _endWidth;
    d.startColor = _startColor * tint;
    d.endColor = _endColor * tint;
    d.layer = GetGameObject()->Layer();
    frame.lines.push_back(std::move(d));
}

void LineRenderer::VisitFields(FieldVisitor& v) {
    Renderer::VisitFields(v);
    v("_positions", _positions);
    v("_startWidth", _startWidth);
    v("_endWidth", _endWidth);
    v("_startColor", _startColor);
    v("_endColor", _endColor);
    v("_useWorldSpace", _useWorldSpace);
}

} // namespace platform
