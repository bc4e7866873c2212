// TrueType fonts for UI text (DejaVu Sans and its bold, through FontFace): metrics per em
// for layout, and glyph atlases baked on demand at a few pixel sizes so text is crisp at the
// size it is drawn. Atlases are registered as UI textures and kept for the process.
// Main thread only.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class FontFace;

class Font {
public:
    struct Glyph {
        // Quad relative to the pen on the baseline, pixels of the atlas size, y up.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Atlas uvs, (0,0) at the top-left.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    struct Atlas {
        int pixelSize = 0;
        int textureId = 0;
        std::array<Glyph, 256> latin{};   // code points below 256
        std::map<char32_t, Glyph> extra;  // the few others baked (dashes, quotes, bullet, ...)
        const Glyph* Find(char32_t cp) const;
    };

    // Null (one error logged) when the font file is missing.
    static Font* Get(bool bold);
    // Sizes at which atlases are baked; a request takes the nearest not below it (capped).
    static int AtlasSizeFor(float pixelSize);
    // Every code point an atlas holds: no other can be drawn. The shipped fonts are cut to these
    // (scripts/cut-fonts).
    static const std::vector<int>& DrawnCodepoints();

    // Per em (font size 1): y up from the baseline, descent negative.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineGap() const { return _lineGap; }
    float LineHeight() const { return _ascent - _descent + _lineGap; }
    // Horizontal advance per em; code points the font lacks advance like '?'.
    float Advance(char32_t cp) const;
    bool HasGlyph(char32_t cp) const;

    const Atlas* AtlasFor(float pixelSize);

    ~Font();

private:
    Font() = default;
    bool Open(const std::string& file);
    const Atlas* Bake(int pixelSize);

    std::unique_ptr<FontFace> _face;
    float _emScale = 0;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::array<float, 256> _latinAdvance{};
    mutable std::map<char32_t, float> _advanceCache;
    std::map<int, std::unique_ptr<Atlas>> _atlases;
};

} // namespace platform
