/*
 * Turns image files into renderer textures and hands out shared pointers to them. Load resolves a
 * path to a file, looks it up in a process-wide map and decodes and registers the pixels only on a
 * miss, while Disc builds its picture in memory on the first call. Both keep ownership in
 * function-local statics, so callers must not delete what they get.
 */
#include "platform/ui/Sprite.h"

#include "platform/core/Debug.h"
#include "platform/core/Resources.h"
#include "platform/render/UiTextures.h"
#include "platform/ui/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace platform {

namespace {
// By file path; null entries remember failures so each is logged once.
std::map<std::string, std::unique_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::unique_ptr<Sprite>> cache;
    return cache;
}
} // namespace

const Sprite* Sprite::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    auto file = Resources::FindFile(path, ".png");
    // A missing file still needs a key, so the path it was looked for under stands in and later
    // calls find the null entry.
    std::string key = file ? file->string() : (Resources::AssetRoot() / "Resources" / path).string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second.get();
    std::unique_ptr<Sprite> sprite;
    if (!file) {
        Debug::LogError("Sprite not found: " + path);
    } else {
        int w = 0, h = 0;
        std::vector<unsigned char> pixels;
        std::string why;
        if (!ReadImageFile(file->string(), w, h, pixels, why))
            Debug::LogError("Cannot read sprite " + path + ": " + why);
        else
            sprite = std::make_unique<Sprite>(UiTextures::Register(w, h, pixels.data()), w, h);
    }
    // Taken before the move below, which leaves `sprite` null.
    const Sprite* out = sprite.get();
    cache[key] = std::move(sprite);
    return out;
}

const Sprite* Sprite::Disc() {
    static std::unique_ptr<Sprite> disc = [] {
        constexpr int size = 64;
        constexpr float radius = size * 0.5f;
        std::vector<unsigned char> rgba(size * size * 4, 255);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                float dx = x + 0.5f - radius, dy = y + 0.5f - radius;
                // One pixel of soft edge keeps the rim smooth at any scale.
                float a = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                // Only the alpha byte is written; colour stays 255. The corner pixel lies about
                // 44.5 from the centre, so 32 minus that clamps to 0.
                rgba[size_t(y * size + x) * 4 + 3] = static_cast<unsigned char>(std::lround(a * 255));
            }
        return std::make_unique<Sprite>(UiTextures::Register(size, size, rgba.data()), size, size);
    }();
    return disc.get();
}

} // namespace platform
