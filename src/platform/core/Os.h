// What the engine and its services ask of the operating system beyond the standard library.
// Implemented in backend/posix. Any thread.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <typeinfo>

namespace platform::os {

// `content` in `file` (made readable by this user only, or truncated), synced to disk. False
// with the reason; a partly written file may be left.
bool WriteFileSynced(const std::filesystem::path& file, const std::string& content, std::string* error);
// The folder's entries (after a rename in it) on disk; best effort.
void SyncFolder(const std::filesystem::path& folder);
// What was flushed to an open stream, on disk. False when it could not be synced.
bool SyncStream(std::FILE* stream);
// The whole of `file` when it is a regular file of at most `maxBytes`; opened without blocking, so
// a FIFO or a device put in its place (a link to /dev/zero) is refused at once instead of hanging
// or growing without end. False with one line in `error` ("... is not a regular file", "... is
// larger than N bytes", "cannot read ...: reason"); `missing`, when given, says the file is absent.
bool ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                     std::string* error, bool* missing = nullptr);
// Takes the lock file `file` for as long as the process lives (a kill lets it go). False when
// another process holds it (`heldElsewhere` set) or it cannot be made (the reason in `error`).
bool LockForLife(const std::filesystem::path& file, bool& heldElsewhere, std::string* error);
// A type's name as the source spells it (the mangled name when it cannot be read).
std::string TypeName(const std::type_info& type);
// Some non-loopback network interface is up and running.
bool DeviceHasNetwork();
// Writing to a pipe or socket whose reader is gone fails with an error instead of ending the
// process (a console piped into a pager that quit must not lose the run's events).
void IgnoreBrokenPipes();

} // namespace platform::os
