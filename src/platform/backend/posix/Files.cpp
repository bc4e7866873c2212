// Durable writes with POSIX calls: the standard library cannot sync a file or a folder.
#include "platform/core/Os.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform::os {

// Replaces the file's content and returns false with a reason if opening or writing fails. A newly
// created file is readable and writable by its owner only.
bool WriteFileSynced(const std::filesystem::path& file, const std::string& content, std::string* error) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        // write may take only part of the data, so `done` tracks progress and the loop sends the
        // rest. An interrupting signal just means trying again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message is built before close, which could change errno.
            if (error) *error = "cannot write " + file.string() + ": " + std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    ::fsync(fd);
    ::close(fd);
    return true;
}

// Syncing the folder covers its entries, such as a new or renamed file. An empty path means the
// current folder.
void SyncFolder(const std::filesystem::path& folder) {
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

// fsync sees only what has reached the descriptor, so callers must fflush the stream first.
bool SyncStream(std::FILE* stream) {
    return ::fsync(fileno(stream)) == 0;
}

// Falls back to the mangled name if demangling fails.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

} // namespace platform::os
