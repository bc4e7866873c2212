// PNG files through stb_image_write (the implementation comes with Debian's libstb).
#include "platform/render/RenderDevice.h"

#include <stb_image_write.h>

namespace platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace platform
