// Small files of the local services in the data folder: read whole, replaced atomically (a
// crash leaves the old or the new content, never half). Any thread; callers serialise writes
// to one file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform::sdk {

class LocalFiles {
public:
    // Empty when missing or unreadable.
    static std::optional<std::string> Read(const std::filesystem::path& file);
    // Written beside, synced, renamed over; readable by this user only. False with the reason.
    static bool Replace(const std::filesystem::path& file, const std::string& content, std::string* error);
    // Seconds since 1970 (UTC) now.
    static double WallTime();
};

} // namespace platform::sdk
