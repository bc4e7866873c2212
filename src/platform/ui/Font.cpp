#include "platform/ui/Font.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/GlyphPages.h"
#include "platform/ui/Utf8.h"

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

// Where a font may be, first choice first.
std::vector<std::filesystem::path> FontFiles(const std::string& name) {
    std::vector<std::filesystem::path> found;
    for (auto& c : {Resources::AssetRoot() / "Fonts" / name,
                    std::filesystem::path("/usr/share/fonts/truetype/dejavu") / name}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(c, ec)) found.push_back(c);
    }
    return found;
}
} // namespace

const Font::Glyph* Font::Atlas::Find(char32_t cp) {
    if (cp < 256) {
        if (!_latinBaked[cp]) {
            _latinBaked[cp] = true;
            // Controls draw nothing; what the font lacks draws as '?' (baked even if it lacks that).
            const bool control = cp < 32 || (cp >= 127 && cp < 160);
            if (cp != '?' && !_font->HasGlyph(cp))
                _latin[cp] = cp < 32 ? Glyph{} : *Find('?');
            else if (!control)
                _latin[cp] = _font->Bake(pixelSize, cp);
        }
        return &_latin[cp];
    }
    if (auto it = _extra.find(cp); it != _extra.end()) return &it->second;
    if (std::find(std::begin(kExtras), std::end(kExtras), int(cp)) == std::end(kExtras)) return nullptr;
    return &(_extra[cp] = _font->Bake(pixelSize, cp));
}

Font::~Font() = default;

Font* Font::Get(bool bold) {
    static std::unique_ptr<Font> fonts[2];
    static bool tried[2] = {false, false};
    int i = bold ? 1 : 0;
    if (!tried[i]) {
        tried[i] = true;
        const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        // A damaged file is said and passed over for the next one.
        for (auto& file : FontFiles(name)) {
            std::unique_ptr<Font> f(new Font());
            if (f->Open(file.string())) {
                fonts[i] = std::move(f);
                break;
            }
            Debug::LogError("UI font " + file.string() + " is damaged or not a font; trying the next one");
        }
        if (!fonts[i]) Debug::LogError(std::string("UI font not found: ") + name);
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

bool Font::HasGlyph(char32_t cp) const {
    return _face->HasGlyph(int(cp));
}

float Font::Advance(char32_t cp) const {
    if (cp < 256) return _latinAdvance[cp];
    if (auto it = _advanceCache.find(cp); it != _advanceCache.end()) return it->second;
    return _advanceCache[cp] = float(_face->Advance(HasGlyph(cp) ? int(cp) : '?')) * _emScale;
}

Font::Atlas* Font::AtlasFor(float pixelSize) {
    int size = AtlasSizeFor(pixelSize);
    auto& atlas = _atlases[size];
    if (!atlas) {
        atlas = std::make_unique<Atlas>();
        atlas->pixelSize = size;
        atlas->_font = this;
    }
    return atlas.get();
}

void Font::Prepare(float pixelSize, const std::string& text) {
    Atlas* atlas = AtlasFor(pixelSize);
    for (char32_t cp : utf8::Decode(text))
        atlas->Find(cp);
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

Font::Glyph Font::Bake(int pixelSize, char32_t cp) {
    std::vector<unsigned char> alpha;
    int w = 0, h = 0;
    FontFace::Packed box;
    _face->Render(float(pixelSize), int(cp), alpha, w, h, box);
    GlyphPages::Slot slot;
    // Larger than a page cannot happen at the sizes baked; such a glyph draws nothing.
    if (!GlyphPages::Place(w, h, alpha.data(), slot)) return {};
    const float page = float(GlyphPages::PAGE_PIXELS);
    Glyph g;
    g.x0 = box.xoff;
    g.x1 = box.xoff2;
    g.y0 = -box.yoff2;
    g.y1 = -box.yoff;
    g.u0 = float(slot.x) / page;
    g.v0 = float(slot.y) / page;
    g.u1 = float(slot.x + w) / page;
    g.v1 = float(slot.y + h) / page;
    g.textureId = slot.textureId;
    return g;
}

} // namespace platform
