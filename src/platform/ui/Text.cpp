/*
 * Breaks a string into lines of positioned glyphs and draws them as textured quads. Measure lays
 * the text out at one font size from a top-left origin; LayoutFor chooses the size, aligns the
 * result in a rect and keeps it in _layout for calls with the same text settings and rect size;
 * PopulateMesh draws from that. The preferred-size queries give Measure a throwaway layout and
 * leave _layout alone, while RenderedFontSize and LineCount go through LayoutFor and may replace
 * it.
 */
#include "platform/ui/Text.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/Utf8.h"

#include <cmath>
#include <limits>

namespace platform {

REGISTER_COMPONENT(Text);

// Replaces the white that Graphic starts with by a dark grey, about 50 of 255 per channel.
Text::Text() { _color = Color(0.196f, 0.196f, 0.196f, 1); }

Font* Text::GetFont() const { return Font::Get(_bold); }

// Baselines come out negative, measured down from the top of the text. Each line gets exactly one
// commit, so lineWidths can be indexed by a glyph's line; empty text still counts as one line of
// width 0. Without a font the glyph list stays empty.
void Text::Measure(int size, float width, bool wrap, Layout& out) const {
    out = Layout{};
    out.fontSize = size;
    Font* font = GetFont();
    if (!font) return;
    const float s = float(size);
    const float lineHeight = font->LineHeight() * s * _lineSpacing;
    auto cps = utf8::Decode(_text);

    int line = 0;
    size_t lineStart = 0;   // first glyph of the current line in out.glyphs
    float pen = 0;
    long lastSpace = -1;    // index in out.glyphs of the last space on this line
    auto commit = [&](size_t end) {
        // Width up to `end`, without trailing spaces.
        float w = 0;
        for (size_t i = lineStart; i < end; ++i)
            if (out.glyphs[i].cp != U' ') w = out.glyphs[i].x + font->Advance(out.glyphs[i].cp) * s;
        out.lineWidths.push_back(w);
        out.width = std::max(out.width, w);
    };
    for (char32_t cp : cps) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            commit(out.glyphs.size());
            ++line;
            lineStart = out.glyphs.size();
            pen = 0;
            lastSpace = -1;
            continue;
        }
        float advance = font->Advance(cp) * s;
        // Spaces never trigger a break, so they may hang past the edge. Requiring a glyph on the
        // line keeps a width narrower than one character from producing empty lines.
        if (wrap && cp != U' ' && pen + advance > width + 1e-3f && out.glyphs.size() > lineStart) {
            // A space opening the line is no place to break: that would leave the line empty.
            if (lastSpace == long(lineStart)) lastSpace = -1;
            size_t breakAt = lastSpace >= 0 ? size_t(lastSpace) : out.glyphs.size();
            commit(breakAt);
            ++line;
            // The word that did not fit moves down; the space it followed is dropped.
            size_t from = lastSpace >= 0 ? breakAt + 1 : breakAt;
            // With glyphs and spaces 10 wide and width 50, "aaa bbb" breaks at the second b: the
            // space is glyph 3, the first b at x 40 shifts to 0, and pen goes from 50 to 10. With
            // no space to break at, shift equals pen and the new character starts the line at 0.
            float shift = from < out.glyphs.size() ? out.glyphs[from].x : pen;
            for (size_t i = from; i < out.glyphs.size(); ++i) {
                out.glyphs[i].x -= shift;
                out.glyphs[i].line = line;
            }
            // Erasing the space moves the carried word to index breakAt, which is why lineStart is
            // set to that.
            if (lastSpace >= 0) out.glyphs.erase(out.glyphs.begin() + long(breakAt));
            lineStart = breakAt;
            pen -= shift;
            lastSpace = -1;
        }
        if (cp == U' ') lastSpace = long(out.glyphs.size());
        out.glyphs.push_back({cp, pen, 0, line});
        pen += advance;
    }
    commit(out.glyphs.size());
    out.lines = line + 1;
    for (auto& g : out.glyphs) g.baseline = -font->Ascent() * s - float(g.line) * lineHeight;
    out.height = (font->Ascent() - font->Descent()) * s + float(out.lines - 1) * lineHeight;
}

const Text::Layout& Text::LayoutFor(const Rect& rect) {
    // A new setting that Measure or the alignment reads must join both this test and the copies
    // below, or changing it would leave the old layout in use.
    if (_cachedText == _text && _cachedWidth == rect.width && _cachedHeight == rect.height &&
        _cachedSize == _fontSize && _cachedAlignment == _alignment && _cachedBold == _bold &&
        _cachedWrap == _wrap && _cachedSpacing == _lineSpacing && _cachedBestFit == _bestFit &&
        _cachedMin == _resizeTextMinSize && _cachedMax == _resizeTextMaxSize)
        return _layout;
    _cachedText = _text;
    _cachedWidth = rect.width;
    _cachedHeight = rect.height;
    _cachedSize = _fontSize;
    _cachedAlignment = _alignment;
    _cachedBold = _bold;
    _cachedWrap = _wrap;
    _cachedSpacing = _lineSpacing;
    _cachedBestFit = _bestFit;
    _cachedMin = _resizeTextMinSize;
    _cachedMax = _resizeTextMaxSize;

    if (_bestFit) {
        int lo = std::max(1, _resizeTextMinSize), hi = std::max(lo, _resizeTextMaxSize);
        // Largest size that fits; the smallest when none does.
        Measure(lo, rect.width, _wrap, _layout);
        // _layout holds the measurement for lo throughout. The search assumes that sizes below a
        // fitting one fit too. Rounding mid up matters when hi is lo + 1: for 10 and 11 it tries
        // 11, whereas rounding down would retry 10 forever.
        while (lo < hi) {
            int mid = (lo + hi + 1) / 2;
            Layout trial;
            Measure(mid, rect.width, _wrap, trial);
            bool fits = trial.height <= rect.height + 1e-3f && trial.width <= rect.width + 1e-3f;
            if (fits) {
                lo = mid;
                _layout = std::move(trial);
            } else {
                hi = mid - 1;
            }
        }
        if (_layout.fontSize != lo) Measure(lo, rect.width, _wrap, _layout);
    } else {
        Measure(_fontSize, rect.width, _wrap, _layout);
    }

    int a = static_cast<int>(_alignment);
    // Alignment values run row by row, three columns each: 5 gives column 2, row 1, so
    // right-aligned and vertically centred.
    int column = a % 3, row = a / 3;
    float top = row == 0 ? rect.yMax() : row == 1 ? rect.center().y + _layout.height * 0.5f : rect.yMin() + _layout.height;
    for (auto& g : _layout.glyphs) {
        float lineWidth = _layout.lineWidths[size_t(g.line)];
        // A line wider than the rect gives a negative offset, so centred text spills over both
        // sides equally and right-aligned text over the left.
        float offset = column == 0 ? 0 : column == 1 ? (rect.width - lineWidth) * 0.5f : rect.width - lineWidth;
        g.x += rect.xMin() + offset;
        g.baseline += top;
    }
    return _layout;
}

// Uses the set font size even with best fit on; only newlines split the text, and the widest line
// counts.
float Text::PreferredWidth() {
    Layout l;
    Measure(_fontSize, std::numeric_limits<float>::infinity(), false, l);
    return l.width;
}

float Text::PreferredHeight() {
    auto* rt = GetRectTransform();
    Layout l;
    Measure(_fontSize, rt ? rt->GetRect().width : std::numeric_limits<float>::infinity(), _wrap, l);
    return l.height;
}

int Text::RenderedFontSize() {
    auto* rt = GetRectTransform();
    return LayoutFor(rt ? rt->GetRect() : Rect()).fontSize;
}

int Text::LineCount() {
    auto* rt = GetRectTransform();
    return LayoutFor(rt ? rt->GetRect() : Rect()).lines;
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    Color color = _color * _tint;
    color.a *= _crossFadeAlpha;
    if (color.a <= 0 || _text.empty()) return;
    Font* font = GetFont();
    if (!font) return;
    const Layout& layout = LayoutFor(rect);
    const UiAffine& m = mesh.ToScreen();
    // The root of the area scale is the length scale: a uniform scale of 2 has determinant 4 and
    // gives 2, so size 14 asks for a 28 pixel atlas. A squashed element gives 0 and draws nothing.
    float pixelsPerUnit = std::sqrt(std::fabs(m.Determinant()));
    if (pixelsPerUnit <= 0) return;
    Font::Atlas* atlas = font->AtlasFor(float(layout.fontSize) * pixelsPerUnit);
    float unitsPerAtlasPixel = float(layout.fontSize) / float(atlas->pixelSize);
    // Upright text snaps each pen position to whole pixels so glyphs stay sharp.
    bool snap = m.IsAxisAligned() && m.a > 0 && m.d > 0;
    float k = unitsPerAtlasPixel;
    for (auto& g : layout.glyphs) {
        const Font::Glyph* glyph = atlas->Find(g.cp);
        // Blank glyphs such as the space have no quad; their advance is already in the later
        // glyphs' positions.
        if (!glyph || glyph->x1 <= glyph->x0) continue;
        // Atlas v grows downward while the quad's y grows upward, so the bottom-left corner takes
        // v1.
        Vector2 uvBL(glyph->u0, glyph->v1), uvTR(glyph->u1, glyph->v0);
        if (snap) {
            Vector2 pen = m.Apply({g.x, g.baseline});
            float px = k * m.a, py = k * m.d;
            // Only the pen is rounded, not the glyph's own offsets. Glyphs of a line share one
            // baseline, so they all round to the same height and stay level.
            Rect r(std::round(pen.x) + glyph->x0 * px, std::round(pen.y) + glyph->y0 * py,
                   (glyph->x1 - glyph->x0) * px, (glyph->y1 - glyph->y0) * py);
            mesh.AddScreenRect(glyph->textureId, r, uvBL, uvTR, color);
        } else {
            Rect r(g.x + glyph->x0 * k, g.baseline + glyph->y0 * k, (glyph->x1 - glyph->x0) * k,
                   (glyph->y1 - glyph->y0) * k);
            mesh.AddRect(glyph->textureId, r, uvBL, uvTR, color);
        }
    }
}

// The cached layout is not visited; LayoutFor's comparison notices changed values on its next
// call.
void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v("_text", _text);
    v("_fontSize", _fontSize);
    v("_alignment", _alignment);
    v("_bold", _bold);
    v("_wrap", _wrap);
    v("_lineSpacing", _lineSpacing);
    v("_bestFit", _bestFit);
    v("_resizeTextMinSize", _resizeTextMinSize);
    v("_resizeTextMaxSize", _resizeTextMaxSize);
}

} // namespace platform
