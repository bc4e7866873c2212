/*
 * Keeps preferences as typed key and value rows in a SQLite file. Opening checks the file and
 * reads its rows once; a corrupt file is moved aside for a new one, and a file from a later
 * version is opened for reading only. The write statements exist only on a writable connection, so
 * a save without one first tries to reconnect. Each save is a single transaction, which leaves the
 * file with either the old state or the new one. The separate read function works through a
 * read-only connection of its own.
 */
#include "platform/backend/sqlite/SqlitePreferenceStore.h"

#include "platform/core/Debug.h"

#include "platform/backend/sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

using namespace platform::sqlite;

namespace {

// Stored in the kind column; never renumber, files on players' devices hold these.
constexpr int KIND_INT = 0;
constexpr int KIND_FLOAT = 1;
constexpr int KIND_STRING = 2;
// A fourth value type must stop the build here, because Apply treats whatever is neither int nor
// float as a string and the table's CHECK allows three kinds.
static_assert(std::variant_size_v<PrefValue> == 3);

// Also written as user_version by CREATE_SCHEMA below.
constexpr int SCHEMA_VERSION = 1;

// The value column has no declared type on purpose: any declared type would give it an affinity
// that rewrites values (a string "12" into the integer 12, an integral float into an integer).
constexpr const char* CREATE_SCHEMA = "BEGIN IMMEDIATE;"
                                      "CREATE TABLE IF NOT EXISTS prefs ("
                                      " key TEXT PRIMARY KEY NOT NULL,"
                                      " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
                                      " value"
                                      ") WITHOUT ROWID;"
                                      "PRAGMA user_version = 1;"
                                      "COMMIT;";

// Long enough to ride out another process's save, short enough not to stall a frame for long.
constexpr int BUSY_TIMEOUT_MS = 2000;

// Accepts a value only if its stored type fits the kind; false makes the caller skip the row. The
// value is column 2 of the SELECT, after key and kind.
bool ReadValue(sqlite3_stmt* st, int kind, PrefValue* out) {
    int type = sqlite3_column_type(st, 2);
    switch (kind) {
    case KIND_INT:
        if (type != SQLITE_INTEGER) return false;
        {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            // SQLite integers have 64 bits: 3000000000 can be stored but exceeds INT_MAX, so it is
            // refused rather than cut down to another number.
            if (v < INT_MIN || v > INT_MAX) return false;
            *out = static_cast<int>(v);
        }
        return true;
    case KIND_FLOAT:
        // SQLite stores NaN as NULL.
        if (type == SQLITE_NULL)
            *out = std::numeric_limits<float>::quiet_NaN();
        else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
            *out = static_cast<float>(sqlite3_column_double(st, 2));
        else
            return false;
        return true;
    case KIND_STRING:
        if (type == SQLITE_TEXT) {
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
            *out = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        } else if (type == SQLITE_BLOB) {
            // SQLite returns a null pointer for a blob of length zero, which becomes an empty
            // string.
            auto* p = static_cast<const char*>(sqlite3_column_blob(st, 2));
            *out = std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        } else {
            return false;
        }
        return true;
    default:
        return false;
    }
}

// Reads every row. A row of an unexpected type (a hand-edited or foreign file) is skipped and, with
// `logSkipped`, named in the log; false only for an I/O error or damage, *corrupt telling them apart.
bool ReadRows(sqlite3* db, sqlite3_stmt* st, const fs::path& file, bool logSkipped, PrefMap& values,
              bool* corrupt, std::string* error) {
    *corrupt = false;
    // Emptied first, so old entries never mix with the file's. After an error the map holds the
    // rows read before it.
    values.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        PrefValue value;
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || !ReadValue(st, sqlite3_column_int(st, 1), &value)) {
            if (logSkipped)
                Debug::LogError("PlayerPrefs: " + file.string() + ": the value under key '" + key +
                                "' has an unexpected type; skipped it, the other preferences are read");
            continue;
        }
        values.insert_or_assign(std::move(key), std::move(value));
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        *corrupt = IsCorruptCode(rc);
        *error = sqlite3_errmsg(db);
    }
    // Ends the read and readies the statement for the next load. The error text was copied above,
    // while it was still current.
    sqlite3_reset(st);
    return ok;
}

// Reads only. Shared by the game's store and the read-only inspection.
Outcome CheckSchema(sqlite3* db, bool* empty, std::string* reason) {
    std::string version, tables;
    int rc;
    if (!QueryText(db, "PRAGMA user_version", &version, &rc, reason) ||
        !QueryText(db, "SELECT count(*) FROM sqlite_master", &tables, &rc, reason))
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;

    *empty = version == "0" && tables == "0";
    if (*empty) return Outcome::Ok;
    // Compared as a number, so 10 ranks above 9, which a comparison of texts would get wrong.
    const long long v = std::atoll(version.c_str());
    // Comes before the column check, since a later version may have changed the columns and would
    // otherwise be taken for corrupt and moved aside.
    if (v > SCHEMA_VERSION) {
        *reason = "written by a newer version of the game (schema version " + version + ", this one reads " +
                  std::to_string(SCHEMA_VERSION) + ")";
        return Outcome::Newer;
    }
    // Also catches a file that has tables but version 0, as another program's database often does.
    if (v != SCHEMA_VERSION) {
        *reason = "schema version " + version + ", expected " + std::to_string(SCHEMA_VERSION);
        return Outcome::Corrupt;
    }

    // Columns in order: cid, name, type, notnull, dflt_value, pk.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        *reason = sqlite3_errmsg(db);
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    }
    // Names in order, the primary key starred.
    std::string layout;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!layout.empty()) layout += " ";
        // pk is nonzero for a primary key column, so the expected table yields "key* kind value".
        layout += std::string(name ? name : "") + (sqlite3_column_int(st, 5) ? "*" : "");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        *reason = sqlite3_errmsg(db);
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    }
    // An exact match: an added, renamed or reordered column, or another primary key, makes the
    // file Corrupt. A change to CREATE_SCHEMA has to be matched here.
    if (layout != "key* kind value") {
        *reason = layout.empty() ? "no table prefs" : "table prefs has columns " + layout;
        return Outcome::Corrupt;
    }
    return Outcome::Ok;
}

const Connection::Schema& PrefsSchema() {
    static const Connection::Schema schema{
        CheckSchema,
        [](sqlite3* db, std::string* reason) { return Exec(db, CREATE_SCHEMA, reason); },
    };
    return schema;
}

} // namespace

std::unique_ptr<PreferenceStore> CreateSqlitePreferenceStore(const fs::path& file, std::string* error) {
    return SqlitePreferenceStore::Open(file, error);
}

// A missing or empty file is success with no values. On failure nothing is moved or replaced; the
// caller only gets the message.
bool ReadSqlitePreferences(const fs::path& file, PrefMap& values, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    values.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    Connection conn;
    bool empty = false;
    Connection::Schema schema{[&](sqlite3* db, bool* e, std::string* r) {
                                  Outcome o = CheckSchema(db, e, r);
                                  empty = *e;
                                  return o;
                              },
                              {}};
    std::string reason;
    Outcome o = conn.Open(file, Connection::Mode::ReadOnly, "PlayerPrefs", BUSY_TIMEOUT_MS, schema, &reason);
    // Newer is not a failure here: its rows are read if the table still has the three columns, and
    // otherwise the prepare below fails.
    if (o == Outcome::Corrupt || o == Outcome::Failed) {
        *error = file.string() + ": " + (o == Outcome::Corrupt ? "not a usable preferences database (" + reason + ")"
                                                               : "cannot be read (" + reason + ")");
        return false;
    }
    if (empty) return true;
    sqlite3_stmt* st = nullptr;
    if (!conn.Prepare("SELECT key, kind, value FROM prefs", &st, &reason)) {
        *error = file.string() + ": cannot be read (" + reason + ")";
        return false;
    }
    bool corrupt = false;
    const bool ok = ReadRows(conn.Get(), st, file, true, values, &corrupt, &reason);
    // Must come before conn goes out of scope, or the close would be put off while the statement
    // lives.
    sqlite3_finalize(st);
    if (!ok) *error = file.string() + ": cannot be read (" + reason + ")";
    return ok;
}

// Returns a store for a usable file, a new one, or one that can only be read. A corrupt file is
// moved aside once; if the second connect fails as well, the result is null with *error set.
std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;

    std::error_code ec;
    // Taken before connecting, because SQLite creates the file. A missing folder matters only when
    // there is no file yet.
    const bool existed = fs::exists(file, ec);
    if (file.has_parent_path() && !existed) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            *error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
            return nullptr;
        }
    }
    // An empty file is taken as a new one; worth a line, as it may be what a failed copy left.
    if (existed && fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec)
        Debug::LogWarning("PlayerPrefs: " + file.string() + " is empty (0 bytes); using it as a new preferences file");

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    std::string reason;
    Outcome outcome = store->Connect(Connection::Mode::ReadWrite, &reason);
    if (outcome == Outcome::Corrupt) {
        fs::path dest;
        std::string moveError;
        if (!MoveAside(file, &dest, &moveError)) {
            *error = "not a usable preferences database (" + reason + ") and " + moveError;
            return nullptr;
        }
        Debug::LogError("PlayerPrefs: " + file.string() + " is not a usable preferences database (" + reason +
                        "); moved it to " + dest.string() + " and started with empty preferences");
        outcome = store->Connect(Connection::Mode::ReadWrite, &reason);
    }
    // A newer file still gives a store: its preferences load, and Apply refuses to write them.
    if (outcome != Outcome::Ok && outcome != Outcome::Newer) {
        *error = reason;
        return nullptr;
    }
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Disconnect(false);
}

// Also used to reconnect an existing store, so it first drops the old statements and handle.
// Corrupt is only reported here; moving the file aside is left to Open, so a retry from Apply
// never replaces it.
Outcome SqlitePreferenceStore::Connect(Connection::Mode mode, std::string* reason, bool quiet) {
    Disconnect(false);
    // Open does not pass on whether the file was empty, so the check is wrapped to record it in
    // _empty.
    Connection::Schema schema{[this](sqlite3* db, bool* empty, std::string* r) {
                                  Outcome o = CheckSchema(db, empty, r);
                                  _empty = *empty;
                                  return o;
                              },
                              PrefsSchema().create};
    Outcome outcome = _conn.Open(_file, mode, quiet ? nullptr : "PlayerPrefs", BUSY_TIMEOUT_MS, schema, reason);
    if (outcome != Outcome::Ok && outcome != Outcome::Newer) return outcome;
    _newer = outcome == Outcome::Newer;
    _readOnlyReason = _conn.ReadOnlyReason();
    // A fresh writable file has its table now.
    if (!_conn.IsReadOnly()) _empty = false;
    // Read-only and without a table, so there is nothing to prepare. _select stays null, which
    // LoadAll takes as no saved values.
    if (_empty) return outcome;

    if (!_conn.Prepare("SELECT key, kind, value FROM prefs", &_select, reason)) {
        // A later layout this version cannot read: refused, and still never touched.
        if (_newer) *reason = _readOnlyReason + "; its table cannot be read here (" + *reason + ")";
        Disconnect(false);
        return Outcome::Failed;
    }
    // Reading every row once proves the pages readable before the game relies on them.
    PrefMap rows;
    bool corrupt = false;
    // Skipped rows are not logged here, because LoadAll logs them and each would otherwise appear
    // twice. The values themselves are thrown away.
    if (!ReadRows(_conn.Get(), _select, _file, false, rows, &corrupt, reason)) {
        // With damage the WAL is kept unmerged, so the file can be moved aside together with its
        // journal as found.
        Disconnect(corrupt);
        // Damage seen through a read-only connection counts as Failed, since Corrupt would make
        // Open try to move a file it could not write.
        return corrupt && !_conn.IsReadOnly() ? Outcome::Corrupt : Outcome::Failed;
    }
    // A read-only store has no _upsert or _delete, so Apply must not reach its loop before it has
    // a writable connection.
    if (_conn.IsReadOnly()) return outcome;
    if (!_conn.Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &_upsert, reason) ||
        !_conn.Prepare("DELETE FROM prefs WHERE key = ?1", &_delete, reason)) {
        Disconnect(false);
        return Outcome::Failed;
    }
    return outcome;
}

// Finalizes before closing, or the close would be put off. The pointers are nulled so that a
// second call, or LoadAll, does not use a dead statement.
void SqlitePreferenceStore::Disconnect(bool keepWal) {
    for (auto** st : {&_upsert, &_delete, &_select}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    _conn.Close(keepWal);
}

bool SqlitePreferenceStore::LoadAll(PrefMap& values, std::string* error) {
    std::string ignored;
    values.clear();
    if (!error) error = &ignored;
    if (!_conn.IsOpen()) {
        *error = "not open";
        return false;
    }
    if (!_select) return true; // a read-only file without the table: nothing saved yet
    bool corrupt = false;
    return ReadRows(_conn.Get(), _select, _file, true, values, &corrupt, error);
}

// Saves the batch whole or not at all, and returns true only after the commit. On false the batch
// is not in the file.
bool SqlitePreferenceStore::Apply(const PrefBatch& batch, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (_newer) {
        *error = "the file is " + _readOnlyReason + " and is not written";
        return false;
    }
    if (!_conn.IsOpen() || _conn.IsReadOnly()) {
        // The folder may be writable again (space freed, permissions fixed): try once per save.
        std::string reason;
        // Quiet, so a folder that stays locked does not repeat the same warnings with each save.
        // The old connection is gone from here on, even if this fails.
        Outcome o = Connect(Connection::Mode::ReadWrite, &reason, true);
        if (o != Outcome::Ok || _conn.IsReadOnly()) {
            *error = "the file cannot be written (" + (reason.empty() ? _readOnlyReason : reason) + ")";
            // Goes back to a read-only connection, so LoadAll still works after a failed save. The
            // message was built before this call, which may overwrite reason.
            if (o != Outcome::Ok && o != Outcome::Newer) Connect(Connection::Mode::ReadOnly, &reason, true);
            return false;
        }
    }
    sqlite3* db = _conn.Get();
    // Takes the write lock at once, waiting up to BUSY_TIMEOUT_MS. If another process still holds
    // it, the save ends here with nothing changed.
    if (!Exec(db, "BEGIN IMMEDIATE", error)) return false;

    // Reset makes the statement usable for the next change. Clearing the bindings drops the
    // pointers into the batch, which SQLITE_STATIC left in place of copies.
    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) *error = sqlite3_errmsg(db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    };

    // Clearing comes first and in the same transaction: a batch with ClearAll and one change
    // leaves exactly that change, and if the change fails, the old rows are back.
    bool ok = !batch.ClearAll || Exec(db, "DELETE FROM prefs", error);
    // Changes run in order, so the last one for a key wins. The first failure ends the loop and
    // leads to the rollback.
    for (size_t i = 0; ok && i < batch.Changes.size(); ++i) {
        const auto& change = batch.Changes[i];
        // A change without a value deletes its key. Deleting a key that is not there also ends
        // with DONE, so it is no error.
        sqlite3_stmt* st = change.Value ? _upsert : _delete;
        sqlite3_bind_text64(st, 1, change.Key.data(), change.Key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change.Value) {
            const PrefValue& v = *change.Value;
            if (auto* i32 = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, KIND_INT);
                sqlite3_bind_int(st, 3, *i32);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, KIND_FLOAT);
                // NaN is written as NULL, which ReadValue turns back into NaN for this kind.
                if (std::isnan(*f))
                    sqlite3_bind_null(st, 3);
                else
                    sqlite3_bind_double(st, 3, *f);
            } else {
                const auto& s = std::get<std::string>(v);
                sqlite3_bind_int(st, 2, KIND_STRING);
                sqlite3_bind_text64(st, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        ok = run(st);
    }
    // Even COMMIT can fail, for example on a full disk, so its result decides whether the save
    // counts.
    if (ok) ok = Exec(db, "COMMIT", error);
    // Rolled back whole (a full disk, for one): the file keeps the last good save.
    if (!ok && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

} // namespace platform
