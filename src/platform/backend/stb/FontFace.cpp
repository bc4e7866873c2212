// TrueType through stb_truetype (the implementation comes with Debian's libstb).
#include "platform/ui/FontFace.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>

namespace platform {

namespace {

// Reads a TrueType font held in memory and draws its glyphs as 8-bit coverage, one at a time
// through Render or many into a shared atlas through Pack. FontFace::Open is the way in: it hands
// over the bytes, runs Init, and returns the face only when the table directory checks out and the
// library accepts the font, so the other methods rely on a finished Init. Metrics come back in
// font units, which EmScale times a pixel size turns into pixels.
class StbFontFace final : public FontFace {
public:
    explicit StbFontFace(std::vector<unsigned char> data) : _data(std::move(data)) {}

    bool Init() {
        if (_data.empty()) return false;
        const int offset = stbtt_GetFontOffsetForIndex(_data.data(), 0);
        // The order matters: a negative offset means no font was recognised and would become a
        // huge size_t in the cast, and the directory is checked before stbtt_InitFont follows it.
        return offset >= 0 && TablesInside(static_cast<size_t>(offset)) &&
               stbtt_InitFont(&_font, _data.data(), offset);
    }

    // Pixels per font unit at one pixel per em. With 2048 units per em, an advance of 1024 at size
    // 16 is 1024 / 2048 * 16 = 8 pixels.
    float EmScale() const override { return stbtt_ScaleForMappingEmToPixels(&_font, 1.0f); }
    void VerticalMetrics(int& ascent, int& descent, int& lineGap) const override {
        stbtt_GetFontVMetrics(&_font, &ascent, &descent, &lineGap);
    }
    int Advance(int codepoint) const override {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&_font, codepoint, &advance, &bearing);
        return advance;
    }
    bool HasGlyph(int codepoint) const override { return stbtt_FindGlyphIndex(&_font, codepoint) != 0; }

    // The same pixels the packer draws without oversampling: the box at the em scale, sub-pixel
    // shift 0, so a glyph looks alike whichever way it was baked.
    void Render(float pixelSize, int codepoint, std::vector<unsigned char>& alpha, int& width, int& height,
                Packed& box) const override {
        const float scale = stbtt_ScaleForMappingEmToPixels(&_font, pixelSize);
        // A codepoint the font lacks gives glyph 0, the font's missing-glyph shape, and that is
        // drawn; HasGlyph tells the two apart.
        const int glyph = stbtt_FindGlyphIndex(&_font, codepoint);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&_font, glyph, scale, scale, &x0, &y0, &x1, &y1);
        width = std::max(0, x1 - x0);
        height = std::max(0, y1 - y0);
        alpha.assign(size_t(width) * size_t(height), 0);
        // A blank glyph such as a space has an empty box: alpha stays empty and only the box is
        // reported.
        if (width > 0 && height > 0)
            stbtt_MakeGlyphBitmap(&_font, alpha.data(), width, height, width, scale, scale, glyph);
        box = {0, 0, width, height, float(x0), float(y0), float(x0 + width), float(y0 + height)};
    }

    bool Pack(float pixelSize, const std::vector<int>& codepoints, int width, int height,
              std::vector<unsigned char>& alpha, std::vector<Packed>& out) const override {
        std::vector<int> points = codepoints;
        std::vector<stbtt_packedchar> chars(points.size());
        stbtt_pack_range range = {};
        // The macro marks the size as em-based, matching Render; a plain number would be taken as
        // the height from ascent to descent.
        range.font_size = STBTT_POINT_SIZE(pixelSize);
        range.array_of_unicode_codepoints = points.data();
        range.num_chars = int(points.size());
        range.chardata_for_range = chars.data();
        out.clear();
        alpha.assign(size_t(width) * size_t(height), 0);
        stbtt_pack_context ctx;
        if (!stbtt_PackBegin(&ctx, alpha.data(), width, height, 0, 1, nullptr)) return false;
        const int ok = stbtt_PackFontRanges(&ctx, _data.data(), 0, &range, 1);
        stbtt_PackEnd(&ctx);
        // Filled even when the atlas is too small: entries follow the order of codepoints, and a
        // glyph that found no room keeps its zeroed entry while the result is false.
        out.resize(chars.size());
        for (size_t i = 0; i < chars.size(); ++i) {
            const auto& p = chars[i];
            out[i] = {p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2};
        }
        return ok != 0;
    }

private:
    std::uint32_t Read32(size_t at) const {
        return (std::uint32_t(_data[at]) << 24) | (std::uint32_t(_data[at + 1]) << 16) |
               (std::uint32_t(_data[at + 2]) << 8) | std::uint32_t(_data[at + 3]);
    }
    // The library reads where the table directory points without looking at the file's size: a
    // cut-off or damaged file would make it read past the end. Every table must lie inside, and
    // the tables it starts from must be there.
    bool TablesInside(size_t offset) const {
        const size_t size = _data.size();
        if (offset > size || size - offset < 12) return false;
        const size_t tables = (size_t(_data[offset + 4]) << 8) | _data[offset + 5];
        // Each directory record takes 16 bytes after the 12-byte header. With 100 bytes from the
        // offset on, 88 / 16 = 5 records fit, so a count of 6 is refused.
        if (tables == 0 || (size - offset - 12) / 16 < tables) return false;
        int required = 0;
        for (size_t i = 0; i < tables; ++i) {
            const size_t record = offset + 12 + 16 * i;
            const std::uint32_t tag = Read32(record), start = Read32(record + 8),
                                length = Read32(record + 12);
            // Starts count from the beginning of the file, not from this font's offset.
            // Subtracting avoids a wrapped sum: start 0xFFFFFFF0 plus length 0x20 would come to
            // 0x10 in 32 bits.
            if (start > size || length > size - start) return false;
            for (const char* name : {"cmap", "head", "hhea", "hmtx", "maxp"})
                if (tag == Read32Tag(name)) ++required;
        }
        return required == 5;
    }
    static std::uint32_t Read32Tag(const char* t) {
        return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
               (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
    }

    // _font points into this buffer after Init, so it must not be changed or reallocated while the
    // face lives.
    std::vector<unsigned char> _data;
    stbtt_fontinfo _font{};
};

} // namespace

std::unique_ptr<FontFace> FontFace::Open(std::vector<unsigned char> data) {
    auto face = std::make_unique<StbFontFace>(std::move(data));
    if (!face->Init()) return nullptr;
    return face;
}

} // namespace platform
