// Small files of the local services in the data folder: read whole, replaced atomically (a
// crash leaves the old or the new content, never half). Any thread; callers serialise writes
// to one file.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::sdk {

class LocalFiles {
public:
    // Files of the local services stay well below this; a larger one is refused, not read.
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    // Empty when missing or unreadable. Only a regular file of at most `maxBytes` is read, without
    // blocking; one that is there and refused (a FIFO, a device, too large) is logged as an error.
    static std::optional<std::string> Read(const std::filesystem::path& file,
                                           std::size_t maxBytes = MAX_FILE_BYTES);
    // Written beside, synced, renamed over; readable by this user only. False with the reason.
    static bool Replace(const std::filesystem::path& file, const std::string& content, std::string* error);
    // Seconds since 1970 (UTC) now.
    static double WallTime();
};

} // namespace platform::sdk
