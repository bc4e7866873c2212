// Registry of RGBA8 textures the UI draws with (glyph atlases, sprites). The UI registers pixels
// here; the renderer uploads new or changed ones lazily when it next draws. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class UiTextures {
public:
    struct Texture {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgba; // width * height * 4 bytes, rows top to bottom
        std::uint64_t version = 0;       // bumped on every Update so the renderer re-uploads
    };

    // Copies the pixels; returns an id > 0 (0 is the built-in white texture).
    static int Register(int width, int height, const unsigned char* rgba);
    // Replaces the pixels (the size may change). False for an unknown id.
    static bool Update(int id, int width, int height, const unsigned char* rgba);
    static void Release(int id);
    // Null for 0, unknown or released ids.
    static const Texture* Find(int id);
    // Highest id ever handed out; the renderer walks 1..MaxId().
    static int MaxId();
};

} // namespace platform
