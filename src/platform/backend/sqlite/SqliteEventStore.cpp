/*
 * Records event batches and user properties in a SQLite file and reads such a file back for
 * inspection. Opening makes the folder, connects, takes the next session number and drops old
 * rows; a file judged corrupt is moved aside and the connection tried once more on a new one. A
 * batch is then written in one transaction through statements prepared while connecting, so these
 * must exist before a write and be finalized before the connection closes. The two read functions
 * open a read-only connection of their own and share the schema check with the writing side.
 */
#include "platform/backend/sqlite/SqliteEventStore.h"

#include "platform/core/Debug.h"
#include "platform/sdk/local/LocalFiles.h"

#include "platform/backend/sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace platform::sdk {

namespace fs = std::filesystem;

using namespace platform::sqlite;

namespace {

constexpr int SCHEMA_VERSION = 1;
// "RDEv": tells this store's files from other SQLite files (the preferences) moved into its place.
constexpr int APPLICATION_ID = 0x52444576;

// One transaction, so a crash midway leaves an empty file that the next open sets up again, not
// one with some of its tables. IF NOT EXISTS lets the script succeed when another process made the
// tables after the check. Ids grow with each insert, so id order is writing order.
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

// The text is fetched before its length, because fetching may convert the value and change the
// byte count. Using the length keeps zero bytes inside a text: the bytes a, 0, b come back as
// three, not one. NULL gives an empty string.
std::string ColumnText(sqlite3_stmt* st, int column) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st, column)));
}

// Classifies the file by reading alone. *empty is set only once all three queries have worked, so
// the caller must give it a starting value.
Outcome CheckEventSchema(sqlite3* db, bool* empty, std::string* reason) {
    std::string version, appId, tables;
    int rc;
    // The || stops at the first query that fails, so rc is that query's code. It separates a
    // damaged file from one that merely could not be read now, which must not be moved aside.
    if (!QueryText(db, "PRAGMA user_version", &version, &rc, reason) ||
        !QueryText(db, "PRAGMA application_id", &appId, &rc, reason) ||
        !QueryText(db, "SELECT count(*) FROM sqlite_master", &tables, &rc, reason))
        return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
    *empty = version == "0" && appId == "0" && tables == "0";
    if (*empty) return Outcome::Ok;
    // Tested before the version, so another program's file with user_version 7 counts as corrupt,
    // not as written by a newer game.
    if (appId != std::to_string(APPLICATION_ID)) {
        *reason = "not an event store file";
        return Outcome::Corrupt;
    }
    if (std::atoll(version.c_str()) > SCHEMA_VERSION) {
        *reason = "written by a newer version of the game (schema version " + version + ")";
        return Outcome::Newer;
    }
    // Version 2 has already left as Newer, so what fails here is a lower number, such as 0 in a
    // file that carries the right application id.
    if (version != std::to_string(SCHEMA_VERSION)) {
        *reason = "schema version " + version + ", expected " + std::to_string(SCHEMA_VERSION);
        return Outcome::Corrupt;
    }
    std::string count;
    if (!QueryText(db,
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

const Connection::Schema& EventSchema() {
    static const Connection::Schema schema{
        CheckEventSchema,
        [](sqlite3* db, std::string* reason) { return Exec(db, CREATE_SCHEMA, reason); },
    };
    return schema;
}

// For inspection: the file as it is, never created or changed. Closed with the reason when the file
// is not a readable event store; *empty for a file without tables.
bool OpenForReading(const fs::path& file, Connection& conn, bool* empty, std::string* error) {
    // Open keeps the empty flag to itself, so the check is wrapped to copy it out. create stays
    // unset because a read-only open never calls it.
    Connection::Schema schema{[empty](sqlite3* db, bool* e, std::string* r) {
                                  Outcome o = CheckEventSchema(db, e, r);
                                  *empty = *e;
                                  return o;
                              },
                              {}};
    std::string reason;
    switch (conn.Open(file, Connection::Mode::ReadOnly, "Event store", BUSY_TIMEOUT_MS, schema, &reason)) {
    case Outcome::Ok: return true;
    case Outcome::Newer: *error = file.string() + ": " + reason; return false;
    case Outcome::Corrupt: *error = file.string() + ": not a usable event store (" + reason + ")"; return false;
    case Outcome::Failed: *error = file.string() + ": cannot be read (" + reason + ")"; return false;
    }
    return false;
}

} // namespace

std::unique_ptr<EventStore> OpenSqliteEventStore(const fs::path& file, bool startFresh, std::string* error) {
    return SqliteEventStore::Open(file, startFresh, error);
}

// Returns null with *error set on failure. A second Corrupt after the move is an error like any
// other, so this cannot loop.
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
    // False means the old file or its journal is still in place; the callers then give up instead
    // of starting a new database beside it.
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
        // Connect closed its handle before returning Corrupt, so this store no longer holds the
        // file while it is renamed.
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

// Leaves the store either ready or closed: each failure after the open drops the statements and
// the handle. Only Corrupt makes Open replace the file, so later problems return Failed and the
// history stays in place.
Outcome SqliteEventStore::Connect(std::string* reason) {
    Outcome o = _conn.Open(_file, Connection::Mode::ReadWrite, "Event store", BUSY_TIMEOUT_MS, EventSchema(), reason);
    if (o == Outcome::Newer || (o == Outcome::Ok && _conn.IsReadOnly())) {
        // Events are only ever added; a file that cannot take them is left as it is.
        *reason = "cannot be written (" + _conn.ReadOnlyReason() + ")";
        Disconnect(false);
        return Outcome::Failed;
    }
    if (o != Outcome::Ok) return o;
    sqlite3* db = _conn.Get();
    int rc = SQLITE_OK;
    std::string text;

    // This run's session: one more than the last one this file has seen.
    if (!Exec(db,
              "INSERT INTO meta (key, value) VALUES ('last_session', 1)"
              " ON CONFLICT (key) DO UPDATE SET value = value + 1",
              reason) ||
        !QueryText(db, "SELECT value FROM meta WHERE key = 'last_session'", &text, &rc, reason)) {
        Disconnect(false);
        return Outcome::Failed;
    }
    // A new file gives 1, its next open 2. The number is used up even if a later step here fails,
    // so sessions can have gaps.
    _session = std::atoll(text.c_str());

    // Prepared once, reused for each row. A known property name has its whole row replaced, so
    // only the last value and time remain. The delete drops a row that passes either limit; by
    // count it goes by id distance, so with a highest id of 100,500 and a limit of 100,000, ids up
    // to 500 go.
    if (!_conn.Prepare("INSERT INTO events (time, session, source, name, params) VALUES (?1, ?2, ?3, ?4, ?5)",
                       &_insertEvent, reason) ||
        !_conn.Prepare("INSERT OR REPLACE INTO user_properties (name, value, time) VALUES (?1, ?2, ?3)",
                       &_upsertProperty, reason) ||
        !_conn.Prepare("DELETE FROM events WHERE time < min(?1, (SELECT max(time) FROM events)) - ?3"
                       " OR id <= (SELECT max(id) FROM events) - ?2", &_prune,
                       reason)) {
        Disconnect(false);
        return Outcome::Failed;
    }
    Prune();
    return Outcome::Ok;
}

void SqliteEventStore::Prune() {
    // Reset before the attempt, so after a failure the next try waits for PRUNE_EVERY more events
    // instead of coming with each batch.
    _writtenSincePrune = 0;
    // Oldest first, by count and by age. Age counts back from the newest event or the clock,
    // whichever is earlier, so neither a clock set ahead nor one odd future time empties the store.
    sqlite3_bind_double(_prune, 1, LocalFiles::WallTime());
    sqlite3_bind_int64(_prune, 2, KEEP_EVENTS);
    // With the clock at day 100 and a stray event at day 5000, the cutoff is 100 - 30 = day 70.
    // With the clock wrongly at day 5000 and the newest event at day 100, it is day 70 again.
    sqlite3_bind_double(_prune, 3, KEEP_SECONDS);
    const int rc = sqlite3_step(_prune);
    sqlite3_reset(_prune);
    if (rc != SQLITE_DONE)
        Debug::LogWarning("Event store: " + _file.string() + ": dropping old events failed (" +
                          sqlite3_errmsg(_conn.Get()) + "); trying again later");
}

// Statements go first, because sqlite3_close_v2 puts off the real close while one is left and the
// file would stay open. Finalizing null does nothing, so a half-connected store can be passed
// through here too.
void SqliteEventStore::Disconnect(bool keepWal) {
    for (auto** st : {&_insertEvent, &_upsertProperty, &_prune}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    _conn.Close(keepWal);
}

// Writes the batch whole or not at all. *corrupt separates a damaged file from a busy or full one.
// Both pointers may be null.
bool SqliteEventStore::Write(const EventBatch& batch, std::string* error, bool* corrupt) {
    std::string ignored;
    bool ignoredCorrupt = false;
    if (!error) error = &ignored;
    if (!corrupt) corrupt = &ignoredCorrupt;
    *corrupt = false;
    if (!_conn.IsOpen()) {
        *error = "not open";
        return false;
    }
    sqlite3* db = _conn.Get();
    // The message and code are read before ROLLBACK, which would overwrite them. On some errors,
    // such as a full disk, SQLite may end the transaction by itself, so autocommit tells whether
    // there is still one to roll back.
    auto failed = [&](int rc) {
        *error = sqlite3_errmsg(db);
        *corrupt = IsCorruptCode(rc) || IsCorruptCode(sqlite3_extended_errcode(db));
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    std::string params;
    for (const auto& e : batch.Events()) {
        const std::string_view name = batch.Name(e);
        // One buffer serves all events of the batch. SQLITE_STATIC makes SQLite use the bytes in
        // place, so neither it nor the name may change until the step below is done.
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
    // Properties share the events' transaction. When a name occurs twice in the batch, the later
    // entry wins.
    for (const auto& p : batch.UserProperties()) {
        sqlite3_bind_text64(_upsertProperty, 1, p.Name.data(), p.Name.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_text64(_upsertProperty, 2, p.Value.data(), p.Value.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_double(_upsertProperty, 3, p.Time);
        rc = sqlite3_step(_upsertProperty);
        sqlite3_reset(_upsertProperty);
        if (rc != SQLITE_DONE) return failed(rc);
    }
    rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    // Counted after the commit, so a rolled-back batch adds nothing. With 4,990 counted, a batch
    // of 20 makes 5,010 and starts a prune. Properties are not counted, as each name holds a
    // single row.
    _writtenSincePrune += batch.Events().size();
    if (_writtenSincePrune >= PRUNE_EVERY) Prune();
    return true;
}

// Passes events to visit from oldest to newest. A missing or empty file is success without a call.
// When an error comes partway, visit has already seen the earlier rows.
bool ReadSqliteEvents(const fs::path& file, std::optional<long long> tail,
                      const std::function<void(const StoredEvent&)>& visit, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    Connection conn;
    bool empty = false;
    if (!OpenForReading(file, conn, &empty, error)) return false;
    if (empty) return true;
    sqlite3* db = conn.Get();
    sqlite3_stmt* st = nullptr;
    // The inner query picks the newest rows and the outer one turns them round: ids 1 to 10 with a
    // tail of 3 are picked as 10, 9, 8 and delivered as 8, 9, 10.
    int rc = sqlite3_prepare_v2(db,
                                "SELECT time, session, source, name, params FROM"
                                " (SELECT id, time, session, source, name, params FROM events"
                                "  ORDER BY id DESC LIMIT ?1) ORDER BY id",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        // LIMIT -1 is no limit.
        sqlite3_bind_int64(st, 1, tail ? std::max<long long>(0, *tail) : -1);
        // Refilled for each row, so a visitor that keeps an event must copy it. A tail of zero or
        // less visits nothing.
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
    // rc is the prepare error or the last step's result; only DONE means that the rows were read
    // to the end.
    const bool ok = rc == SQLITE_DONE;
    if (!ok) *error = file.string() + ": " + sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return ok;
}

// A missing or empty file gives an empty list and success. After an error partway, out keeps the
// rows read so far and the result is false.
bool ReadSqliteUserProperties(const fs::path& file, std::vector<UserProperty>& out, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    out.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return true;
    Connection conn;
    bool empty = false;
    if (!OpenForReading(file, conn, &empty, error)) return false;
    if (empty) return true;
    sqlite3* db = conn.Get();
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
    return ok;
}

} // namespace platform::sdk
