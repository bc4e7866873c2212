// What UI text asks of a TrueType rasteriser: metrics in font units and glyphs as coverage
// bitmaps, one at a time or packed into an atlas. Implemented in backend/stb. Main thread only.
#pragma once

#include <memory>
#include <vector>

namespace platform {

class FontFace {
public:
    // Where one glyph went in the atlas: its pixel box there, and its quad relative to the pen
    // on the baseline (pixels, y down).
    struct Packed {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;
    };

    // Null when `data` is not a font. The face keeps the bytes.
    static std::unique_ptr<FontFace> Open(std::vector<unsigned char> data);
    virtual ~FontFace() = default;

    // Font units to ems.
    virtual float EmScale() const = 0;
    virtual void VerticalMetrics(int& ascent, int& descent, int& lineGap) const = 0;
    virtual int Advance(int codepoint) const = 0;
    virtual bool HasGlyph(int codepoint) const = 0;
    // Packs `codepoints` at `pixelSize` (an em in pixels) into a `width` x `height` alpha
    // bitmap, one entry of `out` per code point. False when they did not all fit (what fitted
    // is kept), or with `out` empty when nothing could be packed.
    // One glyph at `pixelSize` (an em in pixels) as a tight coverage bitmap, rows top to bottom:
    // `width` x `height` bytes in `alpha`, and its quad relative to the pen on the baseline
    // (pixels, y down) in `box`'s offsets. An empty bitmap for blank glyphs (the space).
    virtual void Render(float pixelSize, int codepoint, std::vector<unsigned char>& alpha, int& width,
                        int& height, Packed& box) const = 0;
    virtual bool Pack(float pixelSize, const std::vector<int>& codepoints, int width, int height,
                      std::vector<unsigned char>& alpha, std::vector<Packed>& out) const = 0;
};

} // namespace platform
