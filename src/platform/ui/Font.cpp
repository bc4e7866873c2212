/*
 * Loads a regular and a bold face on first use, measures characters, and bakes glyph textures per
 * size on demand. Get finds the file and Open reads the metrics, which are kept multiplied by the
 * em scale and so do not depend on any atlas size. AtlasFor rounds a requested size to a bucket
 * and returns the cached atlas, or has Bake pack the glyphs and register the texture. Measuring
 * and baking both fall back to '?' for Latin-1 characters the face lacks, so widths and drawn
 * glyphs must be changed together.
 */
#include "platform/ui/Font.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/render/UiTextures.h"
#include "platform/ui/FontFace.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

namespace {
constexpr int kBuckets[] = {8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96, 112, 128};
// Typographic extras beyond Latin-1 that labels use.
constexpr int kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                           0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2715};

// The asset folder wins over the system directory. The error_code overload makes an unreadable
// path count as absent instead of throwing; an empty path means neither candidate exists.
std::filesystem::path FindFontFile(const std::string& name) {
    std::filesystem::path candidates[] = {Resources::AssetRoot() / "Fonts" / name,
                                          std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name};
    for (auto& c : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) return c;
    }
    return {};
}
} // namespace

// Below 256 the result is never null, even for control codes; above, null means the character was
// not baked.
const Font::Glyph* Font::Atlas::Find(char32_t cp) const {
    if (cp < 256) return &latin[cp];
    auto it = extra.find(cp);
    return it == extra.end() ? nullptr : &it->second;
}

Font::~Font() = default;

Font* Font::Get(bool bold) {
    static std::unique_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a failure is logged once and later calls return null without
        // searching the disk again.
        tried[i] = true;
        const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        auto file = FindFontFile(name);
        std::unique_ptr<Font> f(new Font());
        if (file.empty() || !f->Open(file.string())) Debug::LogError(std::string("UI font not found: ") + name);
        else fonts[i] = std::move(f);
    }
    return fonts[i].get();
}

// Rounds up to a bucket: 17 gives 18, while anything above 128 gives 128.
int Font::AtlasSizeFor(float pixelSize) {
    for (int b : kBuckets)
        if (pixelSize <= float(b)) return b;
    return kBuckets[std::size(kBuckets) - 1];
}

bool Font::Open(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    _face = FontFace::Open(
        std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    if (!_face) return false;
    _emScale = _face->EmScale();
    int ascent = 0, descent = 0, gap = 0;
    _face->VerticalMetrics(ascent, descent, gap);
    _ascent = float(ascent) * _emScale;
    _descent = float(descent) * _emScale;
    _lineGap = float(gap) * _emScale;
    float question = float(_face->Advance('?')) * _emScale;
    for (int cp = 0; cp < 256; ++cp) {
        if (cp < 32)
            _latinAdvance[size_t(cp)] = 0;
        else if (!_face->HasGlyph(cp))
            _latinAdvance[size_t(cp)] = question;
        else
            _latinAdvance[size_t(cp)] = float(_face->Advance(cp)) * _emScale;
    }
    return true;
}

// Asks the face, not an atlas: a character can exist here and still be missing from Atlas::Find.
bool Font::HasGlyph(char32_t cp) const {
    return _face->HasGlyph(int(cp));
}

float Font::Advance(char32_t cp) const {
    if (cp < 256) return _latinAdvance[cp];
    if (auto it = _advanceCache.find(cp); it != _advanceCache.end()) return it->second;
    return _advanceCache[cp] = float(_face->Advance(HasGlyph(cp) ? int(cp) : '?')) * _emScale;
}

// Sizes 17 and 18 share one atlas. Null when baking fails; nothing is cached then, so the next
// call tries again.
const Font::Atlas* Font::AtlasFor(float pixelSize) {
    int size = AtlasSizeFor(pixelSize);
    if (auto it = _atlases.find(size); it != _atlases.end()) return it->second.get();
    return Bake(size);
}

const std::vector<int>& Font::DrawnCodepoints() {
    // Printable ASCII, printable Latin-1, then the extras.
    static const std::vector<int> codepoints = [] {
        std::vector<int> cps;
        for (int cp = 32; cp < 127; ++cp)
            cps.push_back(cp);
        for (int cp = 160; cp < 256; ++cp)
            cps.push_back(cp);
        cps.insert(cps.end(), std::begin(kExtras), std::end(kExtras));
        return cps;
    }();
    return codepoints;
}

const Font::Atlas* Font::Bake(int pixelSize) {
    const std::vector<int>& codepoints = DrawnCodepoints();

    // Start from an estimate of the glyphs' area and grow until everything fits.
    float area = float(codepoints.size()) * (pixelSize * 0.75f + 2) * (pixelSize * 1.2f + 2);
    // At size 16, 211 glyphs of 14 by 21.2 need about 62625 pixels, so the width goes 64, 128,
    // 256. Only the height grows after this.
    int w = 64;
    while (float(w) * float(w) < area) w *= 2;
    int h = w;
    std::vector<unsigned char> alpha;
    std::vector<FontFace::Packed> packed;
    for (;;) {
        if (_face->Pack(float(pixelSize), codepoints, w, h, alpha, packed)) break;
        // The loop below indexes `packed` by code point position, so a short list cannot be used;
        // a full list means only room was lacking.
        if (packed.size() != codepoints.size()) return nullptr;
        if (h >= 4096) break; // keep what fitted rather than fail the text
        h *= 2;
    }
    // White everywhere, with the glyph's coverage in the alpha byte alone.
    std::vector<unsigned char> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];

    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixelSize;
    atlas->textureId = UiTextures::Register(w, h, rgba.data());
    for (size_t i = 0; i < codepoints.size(); ++i) {
        const auto& p = packed[i];
        Glyph g;
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        // Negated and swapped to flip the vertical axis: offsets -12 and 3 become y0 = -3 and y1 =
        // 12.
        g.y0 = -p.yoff2;
        g.y1 = -p.yoff;
        g.u0 = float(p.x0) / float(w);
        g.v0 = float(p.y0) / float(h);
        g.u1 = float(p.x1) / float(w);
        g.v1 = float(p.y1) / float(h);
        const char32_t cp = char32_t(codepoints[i]);
        if (cp < 256)
            atlas->latin[cp] = g;
        else
            atlas->extra[cp] = g;
    }
    // Code points the font lacks draw as '?'.
    for (int cp = 32; cp < 256; ++cp)
        if (!_face->HasGlyph(cp)) atlas->latin[size_t(cp)] = atlas->latin['?'];
    // Taken before the move empties `atlas`; the object itself stays where it is.
    const Atlas* out = atlas.get();
    _atlases[pixelSize] = std::move(atlas);
    return out;
}

} // namespace platform
