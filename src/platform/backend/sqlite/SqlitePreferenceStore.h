// Preference store in one SQLite file (WAL journal, synchronous=FULL, so a finished save survives a
// crash). Owned by PlayerPrefs; main thread only; one connection per store.
//   [x] int, float (NaN read back as a quiet NaN), string values with any bytes, keys through bound
//       parameters only
//   [x] corrupt file, failed quick_check or foreign schema: moved aside with its -wal/-shm, fresh file
//   [x] a file or folder that cannot be written, or a file of a newer schema: read, never changed;
//       each save tries a writable connection again
//   [x] a row of an unexpected type: skipped, named in the log, left in the file
//   [ ] several processes writing the same file at once (works through SQLite's locks, not tuned for)
#pragma once

#include "platform/backend/sqlite/SqliteFiles.h"
#include "platform/core/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlitePreferenceStore final : public PreferenceStore {
public:
    // Null, with the reason in *error, when the file cannot be opened or made usable.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::string* error);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    const std::filesystem::path& File() const override { return _file; }
    bool LoadAll(PrefMap& values, std::string* error) override;
    bool Apply(const PrefBatch& batch, std::string* error) override;
    bool IsReadOnly() const override { return _conn.IsReadOnly(); }
    const std::string& ReadOnlyReason() const override { return _readOnlyReason; }

private:
    explicit SqlitePreferenceStore(std::filesystem::path file) : _file(std::move(file)) {}
    sqlite::Outcome Connect(sqlite::Connection::Mode mode, std::string* reason, bool quiet = false);
    void Disconnect(bool keepWal);

    std::filesystem::path _file;
    sqlite::Connection _conn;
    bool _empty = false;        // no table yet (a read-only empty file)
    bool _newer = false;        // written by a later version: never written here
    std::string _readOnlyReason;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _select = nullptr;
};

} // namespace platform
