// Preference store in one SQLite file (WAL journal, synchronous=FULL, so a finished save survives a
// crash). Owned by PlayerPrefs; main thread only; one connection per store.
//   [x] int, float (NaN read back as a quiet NaN), string values with any bytes, keys through bound
//       parameters only
//   [x] corrupt file, failed quick_check or foreign schema: moved aside with its -wal/-shm, fresh file
//   [ ] several processes writing the same file at once (works through SQLite's locks, not tuned for)
#pragma once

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

private:
    enum class Outcome { Ok, Corrupt, Failed };

    explicit SqlitePreferenceStore(std::filesystem::path file) : _file(std::move(file)) {}
    Outcome Connect(std::string* reason);
    Outcome CheckSchema(bool* empty, std::string* reason); // reads only
    void Disconnect(bool keepWal);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _select = nullptr;
};

} // namespace platform
