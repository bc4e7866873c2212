#include "platform/backend/sqlite/SqliteEventStore.h"

#include "platform/core/Debug.h"

#include "platform/backend/sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <system_error>

namespace platform::sdk {

namespace fs = std::filesystem;

using namespace platform::sqlite;

namespace {

constexpr int SCHEMA_VERSION = 1;
// "RDEv": tells this store's files from other SQLite files (the preferences) moved into its place.
constexpr int APPLICATION_ID = 0x52444576;

constexpr const char* CREATE_SCHEMA = "BEGIN IMMEDIATE;"
                                      "CREATE TABLE IF NOT EXISTS events ("
                                      " id INTEGER PRIMARY KEY,"
                                      " time REAL NOT NULL,"
                                      " session INTEGER NOT NULL,"
                                      " source INTEGER NOT NULL,"
                                      " name TEXT NOT NULL,"
                                      " params TEXT NOT NULL);"
                                      "CREATE TABLE IF NOT EXISTS user_properties ("
                                      " name TEXT PRIMARY KEY NOT NULL,"
                                      " value TEXT NOT NULL,"
                                      " time REAL NOT NULL) WITHOUT ROWID;"
                                      "CREATE TABLE IF NOT EXISTS meta ("
                                      " key TEXT PRIMARY KEY NOT NULL,"
                                      " value) WITHOUT ROWID;"
                                      "PRAGMA application_id = 1380205942;"
                                      "PRAGMA user_version = 1;"
                                      "COMMIT;";
static_assert(APPLICATION_ID == 1380205942);

constexpr int BUSY_TIMEOUT_MS = 2000;

std::string ColumnText(sqlite3_stmt* st, int column) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// A read-only connection for inspection; null with the reason when it cannot be had.
sqlite3* OpenReadOnly(const fs::path& file, std::string* error) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        *error = file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    return db;
}

} // namespace

std::unique_ptr<EventStore> OpenSqliteEventStore(const fs::path& file, bool startFresh, std::string* error) {
    return SqliteEventStore::Open(file, startFresh, error);
}

std::unique_ptr<SqliteEventStore> SqliteEventStore::Open(const fs::path& file, bool startFresh,
                                                         std::string* error) {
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
    auto moveAside = [&](const std::string& reason) {
        fs::path dest;
        std::string moveError;
        if (!MoveAside(file, &dest, &moveError)) {
            *error = reason + " and " + moveError;
            return false;
        }
        Debug::LogError("Event store: " + file.string() + " " + reason + "; moved it to " + dest.string() +
                        " and started a new one");
        return true;
    };
    if (startFresh && fs::exists(file, ec) && !moveAside("was damaged while writing")) return nullptr;

    std::unique_ptr<SqliteEventStore> store(new SqliteEventStore(file));
    std::string reason;
    Outcome outcome = store->Connect(&reason);
    if (outcome == Outcome::Corrupt) {
        if (!moveAside("is not a usable event store (" + reason + ")")) return nullptr;
        outcome = store->Connect(&reason);
    }
    if (outcome != Outcome::Ok) {
        *error = reason;
        return nullptr;
    }
    return store;
}

SqliteEventStore::~SqliteEventStore() {
    Disconnect(false);
}

SqliteEventStore::Outcome SqliteEventStore::Connect(std::string* reason) {
    auto fail = [&](int rc) {
        const bool corrupt = IsCorruptCode(rc);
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
    bool empty = false;
    Outcome schema = CheckSchema(&empty, reason);
    if (schema != Outcome::Ok) {
        Disconnect(schema == Outcome::Corrupt);
        return schema;
    }
    if (!QueryText(_db, "PRAGMA journal_mode=WAL", &text, &rc, reason)) return fail(rc);
    if (text != "wal")
        Debug::LogWarning("Event store: " + _file.string() + " cannot use a WAL journal; using " + text);
    if (!QueryText(_db, "PRAGMA synchronous=FULL", &text, &rc, reason)) return fail(rc);
    if (empty) {
        if (!Exec(_db, CREATE_SCHEMA, reason)) {
            *reason = "cannot create the tables: " + *reason;
            Disconnect(false);
            return Outcome::Failed;
        }
        if (!existed) SyncFolder(_file.parent_path());
    }

    // This run's session: one more than the last one this file has seen.
    if (!Exec(_db,
              "INSERT INTO meta (key, value) VALUES ('last_session', 1)"
              " ON CONFLICT (key) DO UPDATE SET value = value + 1",
              reason) ||
        !QueryText(_db, "SELECT value FROM meta WHERE key = 'last_session'", &text, &rc, reason)) {
        Disconnect(false);
        return Outcome::Failed;
    }
    _session = std::atoll(text.c_str());

    auto prepare = [&](const char* sql, sqlite3_stmt** st) {
        rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) *reason = sqlite3_errmsg(_db);
        return rc == SQLITE_OK;
    };
    if (!prepare("INSERT INTO events (time, session, source, name, params) VALUES (?1, ?2, ?3, ?4, ?5)",
                 &_insertEvent) ||
        !prepare("INSERT OR REPLACE INTO user_properties (name, value, time) VALUES (?1, ?2, ?3)",
                 &_upsertProperty))
        return fail(rc);
    return Outcome::Ok;
}

SqliteEventStore::Outcome SqliteEventStore::CheckSchema(bool* empty, std::string* reason) {
    std::string version, appId, tables;
    int rc;
    if (!QueryText(_db, "PRAGMA user_version", &version, &rc, reason) ||
        !QueryText(_db, "PRAGMA application_id", &appId, &rc, reason) ||
        !QueryText(_db, "SELECT count(*) FROM sqlite_master", &tables, &rc, reason))
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    *empty = version == "0" && appId == "0" && tables == "0";
    if (*empty) return Outcome::Ok;
    if (appId != std::to_string(APPLICATION_ID)) {
        *reason = "not an event store file";
        return Outcome::Corrupt;
    }
    if (version != std::to_string(SCHEMA_VERSION)) {
        *reason = "schema version " + version + ", expected " + std::to_string(SCHEMA_VERSION);
        return Outcome::Corrupt;
    }
    std::string count;
    if (!QueryText(_db,
                   "SELECT count(*) FROM sqlite_master WHERE type = 'table'"
                   " AND name IN ('events', 'user_properties', 'meta')",
                   &count, &rc, reason))
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    if (count != "3") {
        *reason = "tables missing";
        return Outcome::Corrupt;
    }
    return Outcome::Ok;
}

void SqliteEventStore::Disconnect(bool keepWal) {
    for (auto** st : {&_insertEvent, &_upsertProperty}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    Close(_db, keepWal);
}

bool SqliteEventStore::Write(const EventBatch& batch, std::string* error, bool* corrupt) {
    std::string ignored;
    bool ignoredCorrupt = false;
    if (!error) error = &ignored;
    if (!corrupt) corrupt = &ignoredCorrupt;
    *corrupt = false;
    if (!_db) {
        *error = "not open";
        return false;
    }
    auto failed = [&](int rc) {
        *error = sqlite3_errmsg(_db);
        *corrupt = IsCorruptCode(rc) || IsCorruptCode(sqlite3_extended_errcode(_db));
        if (!sqlite3_get_autocommit(_db)) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    int rc = sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    std::string params;
    for (const auto& e : batch.Events()) {
        const std::string_view name = batch.Name(e);
        params.clear();
        EventBatch::ParametersToJson(batch.PackedParameters(e), params);
        sqlite3_bind_double(_insertEvent, 1, e.Time);
        sqlite3_bind_int64(_insertEvent, 2, _session);
        sqlite3_bind_int(_insertEvent, 3, static_cast<int>(e.Source));
        sqlite3_bind_text64(_insertEvent, 4, name.data(), name.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(_insertEvent, 5, params.data(), params.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = sqlite3_step(_insertEvent);
        sqlite3_reset(_insertEvent);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    for (const auto& p : batch.UserProperties()) {
        sqlite3_bind_text64(_upsertProperty, 1, p.Name.data(), p.Name.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(_upsertProperty, 2, p.Value.data(), p.Value.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_double(_upsertProperty, 3, p.Time);
        rc = sqlite3_step(_upsertProperty);
        sqlite3_reset(_upsertProperty);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    rc = sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    return true;
}

bool ReadSqliteEvents(const fs::path& file, std::optional<long long> tail,
                      const std::function<void(const StoredEvent&)>& visit, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    sqlite3* db = OpenReadOnly(file, error);
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db,
                                "SELECT time, session, source, name, params FROM"
                                " (SELECT id, time, session, source, name, params FROM events"
                                "  ORDER BY id DESC LIMIT ?1) ORDER BY id",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // LIMIT -1 is no limit.
        sqlite3_bind_int64(st, 1, tail ? std::max<long long>(0, *tail) : -1);
        StoredEvent e;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            e.Time = sqlite3_column_double(st, 0);
            e.Session = sqlite3_column_int64(st, 1);
            e.Source = static_cast<EventSource>(sqlite3_column_int(st, 2));
            e.Name = ColumnText(st, 3);
            auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            e.Parameters = EventBatch::DecodeParameters(
                std::string_view(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, 4))));
            visit(e);
        }
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) *error = file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return ok;
}

bool ReadSqliteUserProperties(const fs::path& file, std::vector<UserProperty>& out, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    out.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    sqlite3* db = OpenReadOnly(file, error);
    if (!db) return false;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, value, time FROM user_properties ORDER BY name", -1, &st,
                                nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            out.push_back({ColumnText(st, 0), ColumnText(st, 1), sqlite3_column_double(st, 2)});
    }
    const bool ok = rc == SQLITE_DONE;
    if (!ok) *error = file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return ok;
}

} // namespace platform::sdk
