// SQLite pieces shared by the preference and event stores: the connection, error codes, one-value
// queries, folder syncs and moving a damaged file aside with its journal. A connection is used by
// one thread at a time; the functions hold no state.
// The folder implements core/PreferenceStore.h's CreateSqlitePreferenceStore and
// sdk/local/EventStore.h's OpenSqliteEventStore for every platform (the browser's files are kept
// in its storage by backend/web). It lacks tuning for several processes writing one file.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sqlite {

// What opening a store's file came to. Newer: a later version of the game wrote it; it is
// read, never changed or replaced.
enum class Outcome { Ok, Corrupt, Newer, Failed };

// One SQLite connection of a store: opens the file, proves it readable (quick_check, where
// garbage fails with "file is not a database"), asks the store whether the schema is its own,
// then, when writable, switches to a WAL journal with synchronous=FULL (a finished transaction
// survives a crash) and lets the store create its tables in an empty file. Read-only when asked,
// or after the open found the file or folder cannot be written; a WAL file in a read-only folder
// has no -shm to share and opens only as immutable (newest unmerged saves unseen, and said so).
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };

    struct Schema {
        // Reads only. *empty: a new file the store must set up. A file that is not the store's is
        // Corrupt, one from a later version Newer, both with *reason.
        std::function<Outcome(sqlite3* db, bool* empty, std::string* reason)> check;
        // Creates the tables in an empty, writable file.
        std::function<bool(sqlite3* db, std::string* reason)> create;
    };

    Connection() = default;
    ~Connection() { Close(false); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // `logName` starts the warnings it logs ("PlayerPrefs", "Event store"); null logs nothing (a
    // retry that would only repeat them). On anything but Ok
    // (and Newer, which stays open read-only) the connection is closed, keeping a damaged file as
    // it is, and *reason says why.
    Outcome Open(const std::filesystem::path& file, Mode mode, const char* logName, int busyTimeoutMs,
                 const Schema& schema, std::string* reason);
    // `keepWal` skips the checkpoint on close, for a damaged file about to be moved aside as it is.
    void Close(bool keepWal);

    sqlite3* Get() const { return _db; }
    bool IsOpen() const { return _db != nullptr; }
    bool IsReadOnly() const { return _readOnly; }
    // Why a read-write open ended read-only ("" when asked for read-only).
    const std::string& ReadOnlyReason() const { return _readOnlyReason; }
    // True when the file opened was new (no file before): its folder entry needs a sync.
    bool Created() const { return _created; }

    // A persistent statement; false with SQLite's message in *reason.
    bool Prepare(const char* sql, sqlite3_stmt** st, std::string* reason);

private:
    Outcome OpenAs(const std::filesystem::path& file, bool readOnly, bool immutable, int busyTimeoutMs,
                   int* rc, std::string* reason);

    sqlite3* _db = nullptr;
    bool _readOnly = false;
    bool _created = false;
    std::string _readOnlyReason;
};

// SQLite's codes for a file or folder that cannot be written right now (permissions, a full or
// read-only disk, a folder where the journal cannot be created).
bool IsNotWritableCode(int rc);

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
