/*
 * Reads and replaces whole files through the os helpers, reporting failures as a log line or error
 * text, and tells wall-clock time.
 */
#include "platform/sdk/local/LocalFiles.h"

#include "platform/core/Debug.h"
#include "platform/core/Os.h"

#include <chrono>

namespace platform::sdk {

namespace fs = std::filesystem;

std::optional<std::string> LocalFiles::Read(const fs::path& file, std::size_t maxBytes) {
    std::string text, error;
    bool missing = false;
    if (os::ReadRegularFile(file, maxBytes, text, &error, &missing)) return text;
    // A missing file gives an empty result without a log line.
    if (!missing) Debug::LogError("Data folder: " + error + "; it is left unread");
    return std::nullopt;
}

bool LocalFiles::Replace(const fs::path& file, const std::string& content, std::string* error) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // In the same folder, so the rename stays within one filesystem; the fixed name makes
    // concurrent writers of one file collide.
    const fs::path temp = file.string() + ".tmp";
    if (!os::WriteFileSynced(temp, content, error)) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // Built before the remove below, which overwrites ec.
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    os::SyncFolder(file.parent_path());
    return true;
}

double LocalFiles::WallTime() {
    using namespace std::chrono;
    // Follows system clock changes, so it can jump backwards.
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

} // namespace platform::sdk
