#include "platform/backend/sqlite/SqlitePreferenceStore.h"

#include "platform/core/Debug.h"

#include "platform/backend/sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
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

bool ReadValue(sqlite3_stmt* st, int kind, PrefValue* out) {
    int type = sqlite3_column_type(st, 2);
    switch (kind) {
    case KIND_INT:
        if (type != SQLITE_INTEGER) return false;
        {
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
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

// Reads every row; *badRow tells a row the schema forbids (a damaged or foreign file) from an I/O error.
bool ReadRows(sqlite3* db, sqlite3_stmt* st, PrefMap& values, bool* badRow, std::string* error) {
    *badRow = false;
    values.clear();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        PrefValue value;
        if (sqlite3_column_type(st, 0) != SQLITE_TEXT || !ReadValue(st, sqlite3_column_int(st, 1), &value)) {
            *badRow = true;
            *error = "a row of table prefs has an unexpected type";
            sqlite3_reset(st);
            return false;
        }
        auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        values.insert_or_assign(std::string(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0))),
                                std::move(value));
    }
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        *badRow = IsCorruptCode(rc);
        *error = sqlite3_errmsg(db);
    }
    sqlite3_reset(st);
    return ok;
}

} // namespace

std::unique_ptr<PreferenceStore> CreateSqlitePreferenceStore(const fs::path& file, std::string* error) {
    return SqlitePreferenceStore::Open(file, error);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const fs::path& file, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;

    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            *error = "cannot create folder " + file.parent_path().string() + ": " + ec.message();
            return nullptr;
        }
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    std::string reason;
    Outcome outcome = store->Connect(&reason);
    if (outcome == Outcome::Corrupt) {
        fs::path dest;
        std::string moveError;
        if (!MoveAside(file, &dest, &moveError)) {
            *error = "not a usable preferences database (" + reason + ") and " + moveError;
            return nullptr;
        }
        Debug::LogError("PlayerPrefs: " + file.string() + " is not a usable preferences database (" + reason +
                        "); moved it to " + dest.string() + " and started with empty preferences");
        outcome = store->Connect(&reason);
    }
    if (outcome != Outcome::Ok) {
        *error = reason;
        return nullptr;
    }
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    Disconnect(false);
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::Connect(std::string* reason) {
    // *reason already holds SQLite's message when QueryText failed.
    auto fail = [&](int rc) {
        bool corrupt = IsCorruptCode(rc);
        Disconnect(corrupt);
        return corrupt ? Outcome::Corrupt : Outcome::Failed;
    };

    std::error_code ec;
    const bool existed = fs::exists(_file, ec);
    switch (OpenChecked(_file, BUSY_TIMEOUT_MS, &_db, reason)) {
    case OpenCheck::Ok: break;
    case OpenCheck::Corrupt: return Outcome::Corrupt;
    case OpenCheck::Failed: return Outcome::Failed;
    }
    int rc = SQLITE_OK;
    std::string text;

    // Everything up to the journal switch only reads, so a foreign file is moved aside as it was.
    bool empty = false;
    Outcome schema = CheckSchema(&empty, reason);
    if (schema != Outcome::Ok) {
        Disconnect(schema == Outcome::Corrupt);
        return schema;
    }
    auto prepare = [&](const char* sql, sqlite3_stmt** st) {
        rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) *reason = sqlite3_errmsg(_db);
        return rc == SQLITE_OK;
    };
    if (!empty) {
        if (!prepare("SELECT key, kind, value FROM prefs", &_select)) return fail(rc);
        // Reading every row once proves the rows fit the schema before the game relies on them.
        PrefMap rows;
        bool badRow = false;
        if (!ReadRows(_db, _select, rows, &badRow, reason)) {
            Disconnect(badRow);
            return badRow ? Outcome::Corrupt : Outcome::Failed;
        }
    }

    if (!QueryText(_db, "PRAGMA journal_mode=WAL", &text, &rc, reason)) return fail(rc);
    if (text != "wal")
        Debug::LogWarning("PlayerPrefs: " + _file.string() + " cannot use a WAL journal; using " + text);
    // Every write here is a save the caller relies on once it returns.
    if (!QueryText(_db, "PRAGMA synchronous=FULL", &text, &rc, reason)) return fail(rc);

    if (empty) {
        if (!Exec(_db, CREATE_SCHEMA, reason)) {
            *reason = "cannot create the table: " + *reason;
            Disconnect(false);
            return Outcome::Failed;
        }
        if (!existed) SyncFolder(_file.parent_path());
        if (!prepare("SELECT key, kind, value FROM prefs", &_select)) return fail(rc);
    }
    if (!prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &_upsert) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", &_delete))
        return fail(rc);
    return Outcome::Ok;
}

SqlitePreferenceStore::Outcome SqlitePreferenceStore::CheckSchema(bool* empty, std::string* reason) {
    std::string version, tables;
    int rc;
    if (!QueryText(_db, "PRAGMA user_version", &version, &rc, reason) ||
        !QueryText(_db, "SELECT count(*) FROM sqlite_master", &tables, &rc, reason))
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;

    *empty = version == "0" && tables == "0";
    if (*empty) return Outcome::Ok;
    if (version != std::to_string(SCHEMA_VERSION)) {
        *reason = "schema version " + version + ", expected " + std::to_string(SCHEMA_VERSION);
        return Outcome::Corrupt;
    }

    // Columns in order: cid, name, type, notnull, dflt_value, pk.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(_db, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        *reason = sqlite3_errmsg(_db);
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    }
    // Names in order, the primary key starred.
    std::string layout;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        if (!layout.empty()) layout += " ";
        layout += std::string(name ? name : "") + (sqlite3_column_int(st, 5) ? "*" : "");
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        *reason = sqlite3_errmsg(_db);
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    }
    if (layout != "key* kind value") {
        *reason = layout.empty() ? "no table prefs" : "table prefs has columns " + layout;
        return Outcome::Corrupt;
    }
    return Outcome::Ok;
}

void SqlitePreferenceStore::Disconnect(bool keepWal) {
    for (auto** st : {&_upsert, &_delete, &_select}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    Close(_db, keepWal);
}

bool SqlitePreferenceStore::LoadAll(PrefMap& values, std::string* error) {
    std::string ignored;
    bool badRow = false;
    return ReadRows(_db, _select, values, &badRow, error ? error : &ignored);
}

bool SqlitePreferenceStore::Apply(const PrefBatch& batch, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return false;

    auto run = [&](sqlite3_stmt* st) {
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE) *error = sqlite3_errmsg(_db);
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return rc == SQLITE_DONE;
    };

    bool ok = !batch.ClearAll || Exec(_db, "DELETE FROM prefs", error);
    for (size_t i = 0; ok && i < batch.Changes.size(); ++i) {
        const auto& change = batch.Changes[i];
        sqlite3_stmt* st = change.Value ? _upsert : _delete;
        sqlite3_bind_text64(st, 1, change.Key.data(), change.Key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (change.Value) {
            const PrefValue& v = *change.Value;
            if (auto* i32 = std::get_if<int>(&v)) {
                sqlite3_bind_int(st, 2, KIND_INT);
                sqlite3_bind_int(st, 3, *i32);
            } else if (auto* f = std::get_if<float>(&v)) {
                sqlite3_bind_int(st, 2, KIND_FLOAT);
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
    if (ok) ok = Exec(_db, "COMMIT", error);
    if (!ok && !sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
}

} // namespace platform
