// TrueType fonts for UI text (DejaVu Sans and its bold, through FontFace): metrics per em
// for layout, and glyphs baked at a few pixel sizes so text is crisp at the size it is drawn.
// A glyph is baked the first time it is drawn at a size, into one-channel glyph pages that
// every font and size shares (registered as UI textures, kept for the process): a screen costs
// the glyphs it shows, not whole alphabets at each of its sizes. Main thread only.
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
        // Page uvs, (0,0) at the top-left.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        int textureId = 0; // the glyph page (UI texture) it lies on
    };
    // The glyphs of one font at one pixel size.
    class Atlas {
    public:
        int pixelSize = 0;
        // Bakes the glyph on first use. Null for code points outside the baked set (Latin-1
        // and a few typographic extras); ones the font lacks draw as '?'.
        const Glyph* Find(char32_t cp);

    private:
        friend class Font;
        Font* _font = nullptr;
        std::array<Glyph, 256> _latin{}; // code points below 256
        std::array<bool, 256> _latinBaked{};
        std::map<char32_t, Glyph> _extra; // the few others (dashes, quotes, bullet, ...)
    };

    // Null (one error logged) when the font file is missing.
    static Font* Get(bool bold);
    // Sizes at which atlases are baked; a request takes the nearest not below it (capped).
    static int AtlasSizeFor(float pixelSize);
    // Every code point an atlas may bake: no other can be drawn. The shipped fonts are cut to these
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

    Atlas* AtlasFor(float pixelSize);
    // Bakes the glyphs of `text` at the size it would be drawn at, so a screen that appears later
    // costs nothing in its first frame.
    void Prepare(float pixelSize, const std::string& text);

    ~Font();

private:
    Font() = default;
    bool Open(const std::string& file);
    Glyph Bake(int pixelSize, char32_t cp);

    std::unique_ptr<FontFace> _face;
    float _emScale = 0;
    float _ascent = 0, _descent = 0, _lineGap = 0;
    std::array<float, 256> _latinAdvance{};
    mutable std::map<char32_t, float> _advanceCache;
    std::map<int, std::unique_ptr<Atlas>> _atlases;
};

} // namespace platform
