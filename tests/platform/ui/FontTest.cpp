// Glyphs baked one at a time into shared one-channel pages: the pixels the packer would draw,
// baked once, every font and size on the same page, and the fallbacks for what is not there.
#include "platform/ui/Font.h"
#include "platform/render/UiTextures.h"
#include "platform/ui/FontFace.h"
#include "platform/ui/GlyphPages.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace platform;

// A system font at a fixed path; where it is not installed, the test that reads it is skipped
// instead of failing.
constexpr const char* FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Renders each glyph alone and compares it with the same glyph from a packed atlas, in size,
// offsets and every pixel. This keeps text looking the same whichever of the two paths draws it.
TEST(FontFace, AGlyphRenderedAloneIsThePackersGlyph) {
    std::ifstream in(FONT_FILE, std::ios::binary);
    if (!in) GTEST_SKIP() << "no " << FONT_FILE;
    auto face = FontFace::Open(
        std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    ASSERT_TRUE(face);
    // Covers a descender, a plain capital, an accented letter and a wide dash, which differ in box
    // and offsets.
    const std::vector<int> cps = {'g', 'A', 0xE9, 0x2014};
    for (float size : {12.0f, 48.0f}) {
        std::vector<unsigned char> atlas;
        std::vector<FontFace::Packed> packed;
        ASSERT_TRUE(face->Pack(size, cps, 256, 256, atlas, packed));
        for (size_t i = 0; i < cps.size(); ++i) {
            std::vector<unsigned char> alpha;
            int w = 0, h = 0;
            FontFace::Packed box;
            face->Render(size, cps[i], alpha, w, h, box);
            const FontFace::Packed& p = packed[i];
            // Stops the test on a mismatch, because the pixel loop below uses w and h to index
            // both bitmaps.
            ASSERT_EQ(w, p.x1 - p.x0) << cps[i];
            ASSERT_EQ(h, p.y1 - p.y0) << cps[i];
            EXPECT_FLOAT_EQ(box.xoff, p.xoff);
            EXPECT_FLOAT_EQ(box.yoff, p.yoff);
            EXPECT_FLOAT_EQ(box.xoff2, p.xoff2);
            EXPECT_FLOAT_EQ(box.yoff2, p.yoff2);
            // Counts unequal bytes. The lone bitmap has rows of w bytes, while the atlas has rows
            // of 256 and the glyph starts at (x0, y0) in it, so pixel (0, 1) is alpha[w] on one
            // side and atlas[(y0 + 1) * 256 + x0] on the other.
            int differing = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    differing += alpha[size_t(y * w + x)] != atlas[size_t((p.y0 + y) * 256 + p.x0 + x)];
            EXPECT_EQ(differing, 0) << "code point " << cps[i] << " at " << size;
        }
    }
}

TEST(Font, GlyphsAreBakedOnceOntoSharedOneChannelPages) {
    Font* regular = Font::Get(false);
    Font* bold = Font::Get(true);
    if (!regular || !bold) GTEST_SKIP() << "no UI font";
    Font::Atlas* small = regular->AtlasFor(20);
    const Font::Glyph* a = small->Find('A');
    ASSERT_NE(a, nullptr);
    ASSERT_GT(a->x1, a->x0);
    // Taken after the first lookup, which may itself open a page; the second lookup must then
    // return the same glyph object and add none.
    const int pages = GlyphPages::PageCount();
    const Font::Glyph* again = small->Find('A');
    EXPECT_EQ(again, a);
    EXPECT_EQ(GlyphPages::PageCount(), pages);

    const UiTextures::Texture* page = UiTextures::Find(a->textureId);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->format, UiTextures::Format::Alpha8);
    EXPECT_EQ(page->pixels.size(), size_t(page->width) * size_t(page->height));
    // Ink inside the glyph's box, nothing in the gutter right of it.
    const int x0 = int(a->u0 * float(page->width) + 0.5f), x1 = int(a->u1 * float(page->width) + 0.5f);
    const int y0 = int(a->v0 * float(page->height) + 0.5f), y1 = int(a->v1 * float(page->height) + 0.5f);
    int ink = 0, gutter = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            ink = std::max(ink, int(page->pixels[size_t(y * page->width + x)]));
        // The gutter is the column just right of the box. A glyph that ends at the page edge has
        // no such column, and reading it would land in the next row.
        if (x1 < page->width) gutter = std::max(gutter, int(page->pixels[size_t(y * page->width + x1)]));
    }
    EXPECT_GT(ink, 200);
    EXPECT_EQ(gutter, 0);

    // Another size and the bold face go on the same page while it has room.
    const Font::Glyph* fresh = small->Find(0xBF);
    // Counted after the small glyph is placed, so that a rise can only come from the large one. If
    // the page had no room for it, the ids may differ and are not compared.
    const int pagesBefore = GlyphPages::PageCount();
    const Font::Glyph* big = bold->AtlasFor(90)->Find(0xBF);
    ASSERT_NE(big, nullptr);
    if (GlyphPages::PageCount() == pagesBefore) {
        EXPECT_EQ(big->textureId, fresh->textureId);
    }
    // 90 against 20 is 4.5 times the size; asking for more than 3 leaves room for rounding and for
    // the different shapes of the bold face.
    EXPECT_GT(big->y1 - big->y0, (fresh->y1 - fresh->y0) * 3);

    // Outside the baked set: nothing; a missing glyph of the set: the question mark.
    EXPECT_EQ(small->Find(0x4E00), nullptr);
    EXPECT_EQ(small->Find(0x07)->x1, small->Find(0x07)->x0) << "controls draw nothing";
    const Font::Glyph* q = small->Find('?');
    const Font::Glyph* missing = small->Find(0x2665);
    ASSERT_NE(missing, nullptr);
    // Whether the font has this character depends on the machine, so the fallback is compared only
    // when it is absent.
    if (!regular->HasGlyph(0x2665)) {
        EXPECT_EQ(missing->u0, q->u0);
    }
}

TEST(GlyphPages, AFullPageOpensAnotherAndOversizedBitmapsAreRefused) {
    GlyphPages::Slot slot;
    // Passes no pixels, so the refusal has to come before the bitmap is read.
    EXPECT_FALSE(GlyphPages::Place(GlyphPages::PAGE_PIXELS, 4, nullptr, slot)) << "no room for the gutter";
    // A block plus its gutter takes half a page each way, so a page holds at most four and the
    // fifth has to go elsewhere.
    const int side = GlyphPages::PAGE_PIXELS / 2 - GlyphPages::GUTTER;
    std::vector<unsigned char> block(size_t(side) * side, 7);
    const int before = GlyphPages::PageCount();
    int first = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(GlyphPages::Place(side, side, block.data(), slot));
        if (i == 0) first = slot.textureId;
        // The slot points at the bitmap's own first pixel, not at its gutter, so the fill value 7
        // must be found exactly there.
        EXPECT_EQ(UiTextures::Find(slot.textureId)->pixels[size_t(slot.y * GlyphPages::PAGE_PIXELS + slot.x)],
                  7);
    }
    EXPECT_NE(slot.textureId, first) << "four quarter pages fill one page at most";
    // Pages are shared with the other tests and may be partly full already, so the count is
    // compared with its earlier value and may rise by more than one.
    EXPECT_GE(GlyphPages::PageCount(), before + 1);
}

} // namespace
