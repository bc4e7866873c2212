// Registry of the textures the UI draws with: RGBA8 sprites and one-channel glyph pages (the
// channel is the coverage; colour comes from the vertex). The UI registers pixels here and the
// registry is their only CPU copy; the renderer uploads new or changed ones lazily when it next
// draws. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class UiTextures {
public:
    enum class Format { Rgba8 = 4, Alpha8 = 1 }; // value: bytes per pixel

    struct Texture {
        int width = 0;
        int height = 0;
        Format format = Format::Rgba8;
        std::vector<unsigned char> pixels; // width * height * bytes per pixel, rows top to bottom
        std::uint64_t version = 0;         // bumped on every change so the renderer re-uploads
    };

    // Copies the pixels (null: opaque white / full coverage); returns an id > 0 (0 is the
    // built-in white texture).
    static int Register(int width, int height, const unsigned char* pixels, Format format = Format::Rgba8);
    // Replaces the pixels (the size may change, the format stays). False for an unknown id.
    static bool Update(int id, int width, int height, const unsigned char* pixels);
    // Copies a `width` x `height` block of pixels (rows top to bottom, tightly packed) to
    // (x, y); the block must lie inside the texture. False for an unknown id or a block outside.
    static bool Write(int id, int x, int y, int width, int height, const unsigned char* pixels);
    static void Release(int id);
    // Null for 0, unknown or released ids.
    static const Texture* Find(int id);
    // Highest id ever handed out; the renderer walks 1..MaxId().
    static int MaxId();
};

} // namespace platform
