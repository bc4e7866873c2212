// What the engine and its services ask of the operating system beyond the standard library.
// Implemented in backend/posix. Any thread.
#pragma once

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
// A type's name as the source spells it (the mangled name when it cannot be read).
std::string TypeName(const std::type_info& type);
// Some non-loopback network interface is up and running.
bool DeviceHasNetwork();
// Writing to a pipe or socket whose reader is gone fails with an error instead of ending the
// process (a console piped into a pager that quit must not lose the run's events).
void IgnoreBrokenPipes();

} // namespace platform::os
