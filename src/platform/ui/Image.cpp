/*
 * Turns an image's settings into textured triangles. PopulateMesh works out the colour and the
 * aspect-fitted rect, then picks one path: filled, rounded corners, nine-sliced or a single quad.
 * Straight fills reuse the quad and slice code with a clip rect, while radial fills build a fan of
 * triangles around a pivot. The sprite is loaded lazily by GetSprite, which the drawing code
 * shares with SetSprite, Awake and SetNativeSize.
 */
#include "platform/ui/Image.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiMesh.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace platform {

REGISTER_COMPONENT(Image);

namespace {
// Clips an axis-aligned quad to `clip`, carrying the uvs along linearly. False if nothing is left.
bool ClipQuad(Rect& r, Vector2& uvBL, Vector2& uvTR, const std::optional<Rect>& clip) {
    // Even without a clip, empty quads are rejected, which drops the zero-width or zero-height
    // slices that SlicedQuads produces.
    if (!clip) return r.width > 0 && r.height > 0;
    float x0 = std::max(r.xMin(), clip->xMin()), x1 = std::min(r.xMax(), clip->xMax());
    float y0 = std::max(r.yMin(), clip->yMin()), y1 = std::min(r.yMax(), clip->yMax());
    if (x1 <= x0 || y1 <= y0) return false;
    // Both lambdas read r and the uvs by reference, so all four new values are computed before any
    // of them is overwritten. A quad from x 0 to 100 with u 0 to 1, clipped at 50, ends at u 0.5.
    auto lerpU = [&](float x) { return uvBL.x + (uvTR.x - uvBL.x) * (x - r.xMin()) / r.width; };
    auto lerpV = [&](float y) { return uvBL.y + (uvTR.y - uvBL.y) * (y - r.yMin()) / r.height; };
    Vector2 bl(lerpU(x0), lerpV(y0)), tr(lerpU(x1), lerpV(y1));
    r = Rect(x0, y0, x1 - x0, y1 - y0);
    uvBL = bl;
    uvTR = tr;
    return true;
}

// Where a ray from c at `degrees` leaves the unit square.
Vector2 ExitPoint(Vector2 c, float degrees) {
    float rad = degrees * Mathf::Deg2Rad;
    Vector2 d(std::cos(rad), std::sin(rad));
    // The nearest side the ray is heading for wins, and the small thresholds skip sides it runs
    // parallel to, avoiding a division by almost zero. From (0.5, 0.5) at 45 degrees, t is about
    // 0.707 and the exit is (1, 1).
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
}
} // namespace

bool Image::SetSprite(const std::string& path) {
    // The path is kept even when loading fails, so SpritePath still reports what was asked for.
    _sprite = path;
    return path.empty() || GetSprite() != nullptr;
}

const Sprite* Image::GetSprite() const {
    if (_loadedPath != _sprite) {
        auto* self = const_cast<Image*>(this);
        // Recorded before the result is known, so a missing sprite is not looked up again on every
        // draw; only a changed path triggers another load.
        self->_loadedPath = _sprite;
        self->_loaded = Sprite::Load(_sprite);
    }
    return _loaded;
}

// Loads up front so that the first draw need not.
void Image::Awake() { GetSprite(); }

void Image::SetNativeSize() {
    const Sprite* s = GetSprite();
    auto* rt = GetRectTransform();
    if (!s || !rt) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, float(s->Width()));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, float(s->Height()));
}

void Image::PopulateMesh(UiMesh& mesh, const Rect& rectIn) {
    Color color = _color * _tint;
    color.a *= _crossFadeAlpha;
    // Besides saving work, this keeps the aspect division below from meeting a zero height.
    if (color.a <= 0 || rectIn.width <= 0 || rectIn.height <= 0) return;
    const Sprite* sprite = GetSprite();
    int texture = sprite ? sprite->TextureId() : 0;
    Rect rect = rectIn;
    if (_preserveAspect && sprite && sprite->Height() > 0) {
        float aspect = float(sprite->Width()) / float(sprite->Height());
        // A rect wider than the sprite's shape is narrowed, otherwise it is shortened, and it
        // stays centred either way. A square sprite in a 200 by 100 rect becomes 100 wide, moved
        // right by 50.
        if (rect.width / rect.height > aspect) {
            float w = rect.height * aspect;
            rect.x += (rect.width - w) * 0.5f;
            rect.width = w;
        } else {
            float h = rect.width / aspect;
            rect.y += (rect.height - h) * 0.5f;
            rect.height = h;
        }
    }
    // Tested first because AddFilled handles rounded corners and slice borders itself, under its
    // clip.
    if (_type == Type::Filled) {
        AddFilled(mesh, rect, texture, color);
        return;
    }
    if (!sprite && _cornerRadius > 0) {
        const Sprite* disc = Sprite::Disc();
        float r = _cornerRadius;
        // Borders of half the disc leave no middle in the texture: each corner gets a quarter
        // disc, and the edges and centre stretch its middle lines.
        float half = disc->Width() * 0.5f;
        AddSliced(mesh, rect, disc->TextureId(), {half, half, half, half}, {r, r, r, r},
                  {float(disc->Width()), float(disc->Height())}, color);
        return;
    }
    bool hasBorder = _spriteBorder.x > 0 || _spriteBorder.y > 0 || _spriteBorder.z > 0 || _spriteBorder.w > 0;
    if (_type == Type::Sliced && sprite && hasBorder) {
        // A multiplier of 2 draws a 20 pixel border 10 canvas units wide.
        float k = _pixelsPerUnitMultiplier > 0 ? 1 / _pixelsPerUnitMultiplier : 1;
        AddSliced(mesh, rect, texture, _spriteBorder, _spriteBorder * k,
                  {float(sprite->Width()), float(sprite->Height())}, color);
        return;
    }
    AddSimple(mesh, rect, texture, color);
}

void Image::AddSimple(UiMesh& mesh, const Rect& rect, int texture, Color color) {
    mesh.AddRect(texture, rect, {0, 1}, {1, 0}, color);
}

namespace {
// Nine quads of a sliced picture, optionally clipped (a filled sliced bar).
void SlicedQuads(UiMesh& mesh, const Rect& rect, int texture, Vector4 px, Vector4 local, Vector2 tex,
                 Color color, const std::optional<Rect>& clip) {
    // Borders wider than the rect shrink together so the corners still meet.
    float sx = local.x + local.z > rect.width ? rect.width / (local.x + local.z) : 1;
    // Top and bottom borders of 30 in a rect 40 high scale by 2/3 to 20 each, leaving an empty
    // middle row.
    float sy = local.y + local.w > rect.height ? rect.height / (local.y + local.w) : 1;
    float xs[4] = {rect.xMin(), rect.xMin() + local.x * sx, rect.xMax() - local.z * sx, rect.xMax()};
    float ys[4] = {rect.yMin(), rect.yMin() + local.y * sy, rect.yMax() - local.w * sy, rect.yMax()};
    float us[4] = {0, px.x / tex.x, 1 - px.z / tex.x, 1};
    float vs[4] = {1, 1 - px.y / tex.y, px.w / tex.y, 0}; // v runs from the top of the image
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect q(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            Vector2 bl(us[i], vs[j]), tr(us[i + 1], vs[j + 1]);
            if (ClipQuad(q, bl, tr, clip)) mesh.AddRect(texture, q, bl, tr, color);
        }
}
} // namespace

void Image::AddSliced(UiMesh& mesh, const Rect& rect, int texture, Vector4 borderPx, Vector4 borderLocal,
                      Vector2 texSize, Color color) {
    SlicedQuads(mesh, rect, texture, borderPx, borderLocal, texSize, color, std::nullopt);
}

void Image::AddFilled(UiMesh& mesh, const Rect& rect, int texture, Color color) {
    float amount = _fillAmount;
    if (amount <= 0) return;
    if (_fillMethod == FillMethod::Horizontal || _fillMethod == FillMethod::Vertical) {
        // The clip cuts the picture rather than squeezing it: at 0.25 a bar shows the first
        // quarter of its full-size image. Origin 1 moves the clip to the far end.
        Rect clip = rect;
        if (_fillMethod == FillMethod::Horizontal) {
            clip.width = rect.width * amount;
            if (_fillOrigin == 1) clip.x = rect.xMax() - clip.width;
        } else {
            clip.height = rect.height * amount;
            if (_fillOrigin == 1) clip.y = rect.yMax() - clip.height;
        }
        const Sprite* sprite = GetSprite();
        bool hasBorder = _spriteBorder.x > 0 || _spriteBorder.y > 0 || _spriteBorder.z > 0 || _spriteBorder.w > 0;
        if (!sprite && _cornerRadius > 0) {
            const Sprite* disc = Sprite::Disc();
            float r = _cornerRadius, half = disc->Width() * 0.5f;
            SlicedQuads(mesh, rect, disc->TextureId(), {half, half, half, half}, {r, r, r, r},
                        {float(disc->Width()), float(disc->Height())}, color, clip);
        } else if (sprite && hasBorder) {
            float k = _pixelsPerUnitMultiplier > 0 ? 1 / _pixelsPerUnitMultiplier : 1;
            // Slices are laid out for the whole rect and then clipped, so the end cap appears only
            // as the bar nears full.
            SlicedQuads(mesh, rect, texture, _spriteBorder, _spriteBorder * k,
                        {float(sprite->Width()), float(sprite->Height())}, color, clip);
        } else {
            Rect q = rect;
            Vector2 bl(0, 1), tr(1, 0);
            if (ClipQuad(q, bl, tr, clip)) mesh.AddRect(texture, q, bl, tr, color);
        }
        return;
    }

    // Radial fills sweep in the unit square of the rect, so a corner sits at its own angle.
    int k = ((_fillOrigin % 4) + 4) % 4;
    // The origin has been wrapped into 0 to 3, so -1 acts as 3 and the tables below are never
    // overrun. Angles are in degrees, counter-clockwise from the right.
    Vector2 centre;
    float start = 0, sweep = 0;
    if (_fillMethod == FillMethod::Radial90) {
        static const Vector2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        centre = corners[k];
        // From the bottom-left corner, a clockwise fill starts at 90 (up) and ends at 0 (right); a
        // counter-clockwise one covers the same quarter from 0 to 90.
        start = 90.0f - 90.0f * float(k) - (_fillClockwise ? 0.0f : 90.0f);
        sweep = 90;
    } else if (_fillMethod == FillMethod::Radial180) {
        static const Vector2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        centre = edges[k];
        // From the bottom edge, clockwise runs from 180 over the top to 0, and counter-clockwise
        // the other way.
        start = 180.0f - 90.0f * float(k) - (_fillClockwise ? 0.0f : 180.0f);
        sweep = 180;
    } else {
        centre = {0.5f, 0.5f};
        start = -90.0f + 90.0f * float(k);
        sweep = 360;
    }
    float dir = _fillClockwise ? -1.0f : 1.0f;
    float span = sweep * amount;
    // Offsets from start along the fill direction. Box corners inside the span are added as extra
    // cuts, because a triangle bridging a corner would slice it off.
    std::vector<float> angles{0};
    static const Vector2 box[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (auto& corner : box) {
        Vector2 d = corner - centre;
        // A pivot that sits on this corner has no direction to it.
        if (d.SqrMagnitude() < 1e-8f) continue;
        float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // A clockwise half turn from the bottom has start -90 and span 180. The left corners land
        // at 45 and 135 and are kept, the right ones at 225 and 315 and are dropped, giving three
        // triangles.
        float t = Mathf::Repeat((a - start) * dir, 360.0f);
        if (t > 1e-4f && t < span - 1e-4f) angles.push_back(t);
    }
    angles.push_back(span);
    // The corners were visited in box order, not sweep order, and neighbouring entries must bound
    // one triangle.
    std::sort(angles.begin(), angles.end());
    auto toLocal = [&](Vector2 n) { return Vector2(rect.x + n.x * rect.width, rect.y + n.y * rect.height); };
    auto toUv = [](Vector2 n) { return Vector2(n.x, 1 - n.y); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = ExitPoint(centre, start + dir * angles[i]);
        Vector2 b = ExitPoint(centre, start + dir * angles[i + 1]);
        const Vector2 pos[3] = {toLocal(centre), toLocal(a), toLocal(b)};
        const Vector2 uv[3] = {toUv(centre), toUv(a), toUv(b)};
        mesh.AddTriangle(texture, pos, uv, color);
    }
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    // Only the path is visited, not the loaded sprite; GetSprite sees that the path differs and
    // loads it on the next use.
    v("_sprite", _sprite);
    v("_type", _type);
    v("_fillMethod", _fillMethod);
    v("_fillAmount", _fillAmount);
    v("_fillOrigin", _fillOrigin);
    v("_fillClockwise", _fillClockwise);
    v("_preserveAspect", _preserveAspect);
    v("_spriteBorder", _spriteBorder);
    v("_pixelsPerUnitMultiplier", _pixelsPerUnitMultiplier);
    v("_cornerRadius", _cornerRadius);
}

} // namespace platform
