#include "platform/ui/Font.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/render/UiTextures.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {

struct Font::Info {
    stbtt_fontinfo font;
};

namespace {
constexpr int kBuckets[] = {8, 10, 12, 14, 16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96, 112, 128};
// Typographic extras beyond Latin-1 that labels use.
constexpr int kExtras[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC,
                           0x2122, 0x2190, 0x2191, 0x2192, 0x2193, 0x2605, 0x2606, 0x2665, 0x266A, 0x2713, 0x2715};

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
        tried[i] = true;
        const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        auto file = FindFontFile(name);
        std::unique_ptr<Font> f(new Font());
        if (file.empty() || !f->Open(file.string())) Debug::LogError(std::string("UI font not found: ") + name);
        else fonts[i] = std::move(f);
    }
    return fonts[i].get();
}

int Font::AtlasSizeFor(float pixelSize) {
    for (int b : kBuckets)
        if (pixelSize <= float(b)) return b;
    return kBuckets[std::size(kBuckets) - 1];
}

bool Font::Open(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    _data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    _info = std::make_unique<Info>();
    if (_data.empty() || !stbtt_InitFont(&_info->font, _data.data(), stbtt_GetFontOffsetForIndex(_data.data(), 0)))
        return false;
    _emScale = stbtt_ScaleForMappingEmToPixels(&_info->font, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_info->font, &ascent, &descent, &gap);
    _ascent = float(ascent) * _emScale;
    _descent = float(descent) * _emScale;
    _lineGap = float(gap) * _emScale;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_info->font, '?', &advance, &bearing);
    float question = float(advance) * _emScale;
    for (int cp = 0; cp < 256; ++cp) {
        if (cp < 32) {
            _latinAdvance[size_t(cp)] = 0;
        } else if (stbtt_FindGlyphIndex(&_info->font, cp) == 0) {
            _latinAdvance[size_t(cp)] = question;
        } else {
            stbtt_GetCodepointHMetrics(&_info->font, cp, &advance, &bearing);
            _latinAdvance[size_t(cp)] = float(advance) * _emScale;
        }
    }
    return true;
}

bool Font::HasGlyph(char32_t cp) const { return stbtt_FindGlyphIndex(&_info->font, int(cp)) != 0; }

float Font::Advance(char32_t cp) const {
    if (cp < 256) return _latinAdvance[cp];
    if (auto it = _advanceCache.find(cp); it != _advanceCache.end()) return it->second;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&_info->font, HasGlyph(cp) ? int(cp) : '?', &advance, &bearing);
    return _advanceCache[cp] = float(advance) * _emScale;
}

const Font::Atlas* Font::AtlasFor(float pixelSize) {
    int size = AtlasSizeFor(pixelSize);
    if (auto it = _atlases.find(size); it != _atlases.end()) return it->second.get();
    return Bake(size);
}

const Font::Atlas* Font::Bake(int pixelSize) {
    std::vector<int> extras(std::begin(kExtras), std::end(kExtras));
    stbtt_pack_range ranges[3] = {};
    stbtt_packedchar ascii[95], latin1[96], more[std::size(kExtras)];
    ranges[0].font_size = STBTT_POINT_SIZE(float(pixelSize));
    ranges[0].first_unicode_codepoint_in_range = 32;
    ranges[0].num_chars = 95;
    ranges[0].chardata_for_range = ascii;
    ranges[1].font_size = STBTT_POINT_SIZE(float(pixelSize));
    ranges[1].first_unicode_codepoint_in_range = 160;
    ranges[1].num_chars = 96;
    ranges[1].chardata_for_range = latin1;
    ranges[2].font_size = STBTT_POINT_SIZE(float(pixelSize));
    ranges[2].array_of_unicode_codepoints = extras.data();
    ranges[2].num_chars = int(extras.size());
    ranges[2].chardata_for_range = more;

    // Start from an estimate of the glyphs' area and grow until everything fits.
    int glyphs = 95 + 96 + int(extras.size());
    float area = float(glyphs) * (pixelSize * 0.75f + 2) * (pixelSize * 1.2f + 2);
    int w = 64;
    while (float(w) * float(w) < area) w *= 2;
    int h = w;
    std::vector<unsigned char> alpha;
    for (;;) {
        alpha.assign(size_t(w) * size_t(h), 0);
        stbtt_pack_context ctx;
        if (!stbtt_PackBegin(&ctx, alpha.data(), w, h, 0, 1, nullptr)) return nullptr;
        int ok = stbtt_PackFontRanges(&ctx, _data.data(), 0, ranges, 3);
        stbtt_PackEnd(&ctx);
        if (ok) break;
        if (h >= 4096) break; // keep what fitted rather than fail the text
        h *= 2;
    }
    std::vector<unsigned char> rgba(alpha.size() * 4, 255);
    for (size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];

    auto atlas = std::make_unique<Atlas>();
    atlas->pixelSize = pixelSize;
    atlas->textureId = UiTextures::Register(w, h, rgba.data());
    auto convert = [&](const stbtt_packedchar& p) {
        Glyph g;
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        g.y0 = -p.yoff2;
        g.y1 = -p.yoff;
        g.u0 = float(p.x0) / float(w);
        g.v0 = float(p.y0) / float(h);
        g.u1 = float(p.x1) / float(w);
        g.v1 = float(p.y1) / float(h);
        return g;
    };
    for (int i = 0; i < 95; ++i) atlas->latin[size_t(32 + i)] = convert(ascii[i]);
    for (int i = 0; i < 96; ++i) atlas->latin[size_t(160 + i)] = convert(latin1[i]);
    for (size_t i = 0; i < extras.size(); ++i) atlas->extra[char32_t(extras[i])] = convert(more[i]);
    // Code points the font lacks draw as '?'.
    for (int cp = 32; cp < 256; ++cp)
        if (stbtt_FindGlyphIndex(&_info->font, cp) == 0) atlas->latin[size_t(cp)] = atlas->latin['?'];
    const Atlas* out = atlas.get();
    _atlases[pixelSize] = std::move(atlas);
    return out;
}

} // namespace platform
