// A round marker that always faces the camera (the dot under a dragging finger): colour, size in
// world units (times the object's largest scale), edge softness. Unlit, drawn over opaque
// geometry with depth test. Main thread only.
#pragma once

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

namespace platform {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Size() const { return _size; }
    void SetSize(float s) { _size = s; }
    float Softness() const { return _softness; } // 0 hard edge .. 1 fades from the centre
    void SetSoftness(float s) { _softness = s; }

    Bounds WorldBounds() const override;
    void Collect(RenderFrame& frame) const override;
    void VisitFields(FieldVisitor& v) override;

private:
    float WorldSize() const;
    Color _color = Color::white();
    float _size = 0.3f;
    float _softness = 0.15f;
};

} // namespace platform
