// Shared one-channel pages the UI's glyphs are baked into, every font and size together: a
// shelf packer over fixed-size UI textures, a new page only when the last is full. Pages live
// for the process. Main thread only.
#pragma once

#include <vector>

namespace platform {

class GlyphPages {
public:
    static constexpr int PAGE_PIXELS = 1024; // pixels on a side
    // Empty pixels right of and below each glyph, so filtering never picks up a neighbour.
    static constexpr int GUTTER = 1;

    struct Slot {
        int textureId = 0;
        int x = 0, y = 0; // top-left pixel on the page
    };

    // Copies a `width` x `height` coverage bitmap (rows top to bottom) onto a page. False when it
    // is larger than a page.
    static bool Place(int width, int height, const unsigned char* alpha, Slot& out);
    static int PageCount();
};

} // namespace platform
