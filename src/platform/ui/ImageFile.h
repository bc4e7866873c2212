// Reading picture files (PNG) for UI sprites. Implemented in backend/stb.
#pragma once

#include <string>
#include <vector>

namespace platform {

// RGBA8, rows top to bottom. False with the reason when the file cannot be read or decoded.
bool ReadImageFile(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba,
                   std::string& error);

} // namespace platform
