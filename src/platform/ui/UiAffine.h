// 2D affine map from a UI element's local rect space (canvas units, origin at its pivot) to
// screen pixels (origin bottom-left, y up). Plain value, any thread.
#pragma once

#include "platform/math/Vector2.h"

namespace platform {

struct UiAffine {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr UiAffine Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr UiAffine Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    // Columns are the images of the local x and y axes.
    static constexpr UiAffine FromAxes(Vector2 x, Vector2 y) { return {x.x, x.y, y.x, y.y, 0, 0}; }

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr float Determinant() const { return a * d - b * c; }
    // No rotation or shear: rects stay rects on screen.
    constexpr bool IsAxisAligned() const { return b == 0 && c == 0; }
    // False (and `out` untouched) when the map squashes everything to a line or a point.
    bool TryInverse(Vector2 screen, Vector2& out) const {
        float det = Determinant();
        if (det > -1e-12f && det < 1e-12f) return false;
        float x = screen.x - tx, y = screen.y - ty;
        out = {(d * x - c * y) / det, (-b * x + a * y) / det};
        return true;
    }
};

constexpr UiAffine operator*(const UiAffine& m, const UiAffine& n) {
    return {m.a * n.a + m.c * n.b,        m.b * n.a + m.d * n.b,
            m.a * n.c + m.c * n.d,        m.b * n.c + m.d * n.d,
            m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
}

} // namespace platform
