// PNG files through stb_image_write (the implementation comes with Debian's libstb).
#include "platform/render/RenderDevice.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

namespace {
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}
} // namespace

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba,
              std::string& error) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        error = "no pixels to write";
        return false;
    }
    // Encoded in memory, then written and checked to the last byte: the library's own file writer
    // says nothing of a full disk and leaves a cut-off picture behind.
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the picture for '" + path + "'";
        return false;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(out) == 0;
    if (written && closed) return true;
    error = "cannot write all of '" + path + "': " + std::strerror(written ? errno : writeErrno);
    // A cut-off picture is worse than none; a device such as /dev/full stays.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

} // namespace platform
