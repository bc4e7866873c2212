/*
 * Stores copies of UI pixels in slots addressed by id. Register and Update both write through
 * Fill, which stamps the texture from one shared counter, so a changed version means changed
 * contents.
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
// Incremented before use, so the first fill gets 1 and differs from a Texture's initial 0.
std::uint64_t g_version = 0;

void Fill(UiTextures::Texture& t, int width, int height, const unsigned char* rgba) {
    t.width = width > 0 ? width : 0;
    t.height = height > 0 ? height : 0;
    // Starts as opaque white, which is what a null rgba leaves behind.
    t.rgba.assign(std::size_t(t.width) * t.height * 4, 255);
    // The caller's buffer must hold at least width * height * 4 bytes.
    if (rgba && !t.rgba.empty()) std::memcpy(t.rgba.data(), rgba, t.rgba.size());
    t.version = ++g_version;
}
} // namespace

int UiTextures::Register(int width, int height, const unsigned char* rgba) {
    auto t = std::make_unique<Texture>();
    Fill(*t, width, height, rgba);
    Slots().push_back(std::move(t));
    return int(Slots().size());
}

bool UiTextures::Update(int id, int width, int height, const unsigned char* rgba) {
    if (id <= 0 || id > int(Slots().size()) || !Slots()[id - 1]) return false;
    Fill(*Slots()[id - 1], width, height, rgba);
    return true;
}

void UiTextures::Release(int id) {
    if (id > 0 && id <= int(Slots().size())) Slots()[id - 1].reset();
}

const UiTextures::Texture* UiTextures::Find(int id) {
    if (id <= 0 || id > int(Slots().size())) return nullptr;
    // The pointer stays valid until Release, since later registrations move only the owning slots.
    return Slots()[id - 1].get();
}

int UiTextures::MaxId() { return int(Slots().size()); }

} // namespace platform
