// Small SQLite helpers shared by the preference and event stores: error codes, one-value queries,
// folder syncs and moving a damaged file aside with its journal. Any thread; no state.
#pragma once

#include <filesystem>
#include <string>

struct sqlite3;

namespace platform::sqlite {

enum class OpenCheck { Ok, Corrupt, Failed };

// Opens the file (creating it) with extended result codes and a busy timeout and runs
// quick_check, the first read, where garbage fails with "file is not a database". On anything but
// Ok the connection is closed again (keeping a damaged file as it is) and *reason says why.
OpenCheck OpenChecked(const std::filesystem::path& file, int busyTimeoutMs, sqlite3** db, std::string* reason);

// Closes the connection; `keepWal` skips the checkpoint on close, for a damaged file that is about
// to be moved aside as it is (a checkpoint would rewrite it first). Null is fine.
void Close(sqlite3*& db, bool keepWal);

// SQLITE_NOTADB or SQLITE_CORRUPT, extended codes included: the file is damaged, not busy.
bool IsCorruptCode(int rc);

// First column of the first row of a pragma or query ("" when none). False when it failed, with the
// code in *rc and SQLite's message in *error.
bool QueryText(sqlite3* db, const char* sql, std::string* out, int* rc, std::string* error);

// Runs statements without results; false with SQLite's message in *error.
bool Exec(sqlite3* db, const char* sql, std::string* error);

// A new file's directory entry is not on disk until its folder is synced; without this a crash right
// after the first save could lose the whole file.
void SyncFolder(const std::filesystem::path& folder);

// Renames the file and its WAL siblings to "<file>.corrupt-<unix time>[-n]", keeping the siblings'
// suffixes so the moved copy still opens with its journal.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path* dest, std::string* error);

} // namespace platform::sqlite
