#include "platform/ui/GlyphPages.h"

#include "platform/render/UiTextures.h"

namespace platform {

namespace {
struct Shelf {
    int y = 0, height = 0, x = 0;
};
struct Page {
    int textureId = 0;
    std::vector<Shelf> shelves;
    int bottom = 0; // first row below the last shelf
};

std::vector<Page>& Pages() {
    static std::vector<Page> pages;
    return pages;
}

// A shelf for a w x h box on `page`: the lowest existing one it fits without wasting much of
// the shelf's height, else a new one. Null when the page is full.
Shelf* ShelfFor(Page& page, int w, int h) {
    Shelf* best = nullptr;
    for (Shelf& s : page.shelves)
        if (s.height >= h && s.height <= h + h / 4 + 2 && s.x + w <= GlyphPages::PAGE_PIXELS &&
            (!best || s.height < best->height))
            best = &s;
    if (best) return best;
    if (page.bottom + h > GlyphPages::PAGE_PIXELS) return nullptr;
    page.shelves.push_back({page.bottom, h, 0});
    page.bottom += h;
    return &page.shelves.back();
}
} // namespace

bool GlyphPages::Place(int width, int height, const unsigned char* alpha, Slot& out) {
    const int w = width + GUTTER, h = height + GUTTER;
    if (width < 0 || height < 0 || w > PAGE_PIXELS || h > PAGE_PIXELS) return false;
    auto& pages = Pages();
    Shelf* shelf = pages.empty() ? nullptr : ShelfFor(pages.back(), w, h);
    if (!shelf) {
        Page page;
        const std::vector<unsigned char> empty(size_t(PAGE_PIXELS) * PAGE_PIXELS, 0);
        page.textureId =
            UiTextures::Register(PAGE_PIXELS, PAGE_PIXELS, empty.data(), UiTextures::Format::Alpha8);
        pages.push_back(std::move(page));
        shelf = ShelfFor(pages.back(), w, h);
    }
    out.textureId = pages.back().textureId;
    out.x = shelf->x;
    out.y = shelf->y;
    shelf->x += w;
    if (width > 0 && height > 0) UiTextures::Write(out.textureId, out.x, out.y, width, height, alpha);
    return true;
}

int GlyphPages::PageCount() {
    return int(Pages().size());
}

} // namespace platform
