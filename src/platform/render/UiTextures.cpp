/*
 * Keeps UI textures in a growing table of slots, where an id is the slot's position plus one.
 * Register appends a slot, Update and Write change its pixels through the lookup that Find also
 * uses, and Release empties it. Each successful change stamps the texture from one shared counter.
 */
#include "platform/render/UiTextures.h"

#include <cstring>
#include <memory>

namespace platform {

namespace {
// Index = id - 1; released slots stay null so ids are never reused by a different texture.
std::vector<std::unique_ptr<UiTextures::Texture>>& Slots() {
    static std::vector<std::unique_ptr<UiTextures::Texture>> slots;
    return slots;
}
// Shared by all textures, so no two changes get the same version.
std::uint64_t g_version = 0;

// The pointer survives later Register calls, since table growth moves only the owning pointers;
// Release ends it.
UiTextures::Texture* At(int id) {
    if (id <= 0 || id > int(Slots().size())) return nullptr;
    return Slots()[size_t(id) - 1].get();
}

void Fill(UiTextures::Texture& t, int width, int height, const unsigned char* pixels) {
    t.width = width > 0 ? width : 0;
    t.height = height > 0 ? height : 0;
    // Every byte starts at 255, which stays when pixels is null; a negative size became 0 and
    // leaves the buffer empty.
    t.pixels.assign(std::size_t(t.width) * std::size_t(t.height) * std::size_t(t.format), 255);
    if (pixels && !t.pixels.empty()) std::memcpy(t.pixels.data(), pixels, t.pixels.size());
    t.version = ++g_version;
}
} // namespace

int UiTextures::Register(int width, int height, const unsigned char* pixels, Format format) {
    auto t = std::make_unique<Texture>();
    t->format = format;
    Fill(*t, width, height, pixels);
    Slots().push_back(std::move(t));
    return int(Slots().size());
}

bool UiTextures::Update(int id, int width, int height, const unsigned char* pixels) {
    Texture* t = At(id);
    if (!t) return false;
    Fill(*t, width, height, pixels);
    return true;
}

bool UiTextures::Write(int id, int x, int y, int width, int height, const unsigned char* pixels) {
    Texture* t = At(id);
    if (!t || x < 0 || y < 0 || width < 0 || height < 0 || x + width > t->width || y + height > t->height)
        return false;
    const std::size_t bpp = std::size_t(t->format);
    const std::size_t row = std::size_t(width) * bpp;
    // With 4 bytes per pixel and texture width 4, x=1, y=2 starts at byte (2*4+1)*4 = 36. The row
    // test avoids indexing for zero-width blocks.
    for (int r = 0; r < height && row > 0; ++r)
        std::memcpy(&t->pixels[(std::size_t(y + r) * std::size_t(t->width) + std::size_t(x)) * bpp],
                    pixels + std::size_t(r) * row, row);
    t->version = ++g_version;
    return true;
}

void UiTextures::Release(int id) {
    if (id > 0 && id <= int(Slots().size())) Slots()[size_t(id) - 1].reset();
}

const UiTextures::Texture* UiTextures::Find(int id) {
    return At(id);
}

int UiTextures::MaxId() { return int(Slots().size()); }

} // namespace platform
