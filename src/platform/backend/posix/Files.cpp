// Durable writes with POSIX calls: the standard library cannot sync a file or a folder.
// The folder implements core/Os.h's files, lock file, type names (here) and broken pipes
// (Signals.cpp) for every platform; reachability is each platform's own folder's.
#include "platform/core/Os.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                     std::string* error, bool* missing) {
    if (missing) *missing = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = file.string() + ": " + why;
        return false;
    };
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (missing) *missing = errno == ENOENT;
        return fail(std::string("cannot open: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("is not a regular file");
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    }
    std::string text;
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // One byte more than the limit is asked for, so a file that grew since the stat is caught.
    for (;;) {
        if (done == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(std::min(maxBytes + 1, text.size() + 4096));
        }
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int saved = errno;
            ::close(fd);
            return fail(std::string("cannot read: ") + std::strerror(saved));
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (done > maxBytes) return fail("is larger than " + std::to_string(maxBytes) + " bytes");
    text.resize(done);
    out = std::move(text);
    return true;
}

bool LockForLife(const std::filesystem::path& file, bool& heldElsewhere, std::string* error) {
    heldElsewhere = false;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        if (error) *error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int saved = errno;
        ::close(fd);
        heldElsewhere = saved == EWOULDBLOCK;
        if (error) *error = "cannot lock " + file.string() + ": " + std::strerror(saved);
        return false;
    }
    // Left open on purpose: the lock goes with the process.
    return true;
}

// Falls back to the mangled name if demangling fails.
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : type.name();
}

} // namespace platform::os
