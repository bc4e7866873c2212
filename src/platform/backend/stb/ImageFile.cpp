// Picture files through stb_image (the implementation comes with Debian's libstb).
// The folder implements ui/ImageFile.h, ui/FontFace.h, math/Noise.h, reading audio/OggFile.h
// and render/RenderDevice.h's WritePng for every platform; it lacks writing Ogg (backend/vorbis).
#include "platform/ui/ImageFile.h"

#include <stb/stb_image.h>

namespace platform {

// Decodes a picture file into tightly packed 8-bit RGBA; on failure rgba keeps its old content and
// error gets the reason.
bool ReadImageFile(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba,
                   std::string& error) {
    int n = 0;
    // The 4 forces four channels whatever the file holds, so a 2x3 picture gives 24 bytes.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = why ? why : "unknown error";
        return false;
    }
    rgba.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace platform
