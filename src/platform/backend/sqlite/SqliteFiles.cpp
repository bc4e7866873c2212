/*
 * Opens SQLite files so that damage, a newer schema and missing write access each end in a
 * distinct outcome. Connection::Open tries a writable open, has the caller's schema check the
 * content, then sets the journal and creates tables in an empty file; where writing proves
 * impossible it falls back to reading the same file. Each attempt goes through OpenAs, which runs
 * quick_check before the handle is used. Close can leave the WAL unmerged, so that MoveAside can
 * take a damaged file away together with its siblings.
 */
#include "platform/backend/sqlite/SqliteFiles.h"

#include "platform/core/Debug.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace platform::sqlite {

namespace fs = std::filesystem;

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267
// & 0xff is 11, SQLITE_CORRUPT. The mask makes both forms work.
bool IsCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// These codes make Open fall back to reading. SQLITE_BUSY is not among them, so a file locked by
// another connection gives Failed instead of a read-only open.
bool IsNotWritableCode(int rc) {
    switch (rc & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_FULL:
    case SQLITE_IOERR: return true;
    default: return false;
    }
}

// On Ok the handle is open and has passed quick_check; on other outcomes it is closed again. `rc`
// keeps SQLite's code, from which Open decides whether to fall back.
Outcome Connection::OpenAs(const fs::path& file, bool readOnly, bool immutable, int busyTimeoutMs, int* rc,
                           std::string* reason) {
    Close(false);
    std::string name = file.string();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (immutable) {
        // URI form; '?', '#' and '%' in the path must not start a query or an escape.
        std::string uri = "file:";
        // A file named "a?b" becomes "file:a%3Fb?immutable=1". The buffer of 4 holds the percent
        // sign, two hex digits and the terminator.
        for (char c : name) {
            if (c == '?' || c == '#' || c == '%') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                uri += hex;
            } else {
                uri += c;
            }
        }
        name = uri + "?immutable=1";
        flags |= SQLITE_OPEN_URI;
    }
    *rc = sqlite3_open_v2(name.c_str(), &_db, flags, nullptr);
    // The verdict is taken first because it also tells Close whether to keep the WAL. `reason`
    // must be filled before this runs, as the message belongs to the handle being closed.
    auto fail = [&] {
        const bool corrupt = IsCorruptCode(*rc);
        Close(corrupt);
        return corrupt ? Outcome::Corrupt : Outcome::Failed;
    };
    if (*rc != SQLITE_OK) {
        *reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(*rc);
        return fail();
    }
    sqlite3_extended_result_codes(_db, 1);
    // Set before quick_check, so that the check too waits for a lock instead of failing at once.
    sqlite3_busy_timeout(_db, busyTimeoutMs);
    std::string text;
    if (!QueryText(_db, "PRAGMA quick_check", &text, rc, reason)) return fail();
    // A sound database gives the single row "ok"; other text is a report of damage, although the
    // query itself succeeded.
    if (text != "ok") {
        // Its report can run to many lines; one line of the start is enough for the log.
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (text.size() > 160) text = text.substr(0, 160) + "...";
        *reason = "quick_check: " + text;
        Close(true);
        return Outcome::Corrupt;
    }
    _readOnly = readOnly;
    return Outcome::Ok;
}

Outcome Connection::Open(const fs::path& file, Mode mode, const char* logName, int busyTimeoutMs,
                         const Schema& schema, std::string* reason) {
    // Resets what an earlier Open left behind, since Close does not touch _readOnlyReason or
    // _created.
    Close(false);
    _readOnlyReason.clear();
    _created = false;
    std::error_code ec;
    // Remembered now because the writable open may create the file. It later decides whether
    // _created is set and whether there is anything to fall back to.
    const bool existed = fs::exists(file, ec);
    // A FIFO would block the first read and a device (a link to /dev/zero) is no database: only
    // a regular file is opened.
    if (existed && !fs::is_regular_file(file, ec)) {
        *reason = "not a regular file";
        return Outcome::Failed;
    }
    int rc = SQLITE_OK;
    std::string text;
    bool empty = false;

    if (mode == Mode::ReadWrite) {
        // Anything showing that the file or its folder cannot be written leads to a read-only
        // open of the same file, so saved progress is still read.
        bool fallBack = false;
        // Closes the writable handle and only notes the reason; the read-only open itself happens
        // further down.
        auto notWritable = [&](const std::string& why) {
            Close(false);
            _readOnlyReason = why;
            fallBack = true;
        };
        Outcome o = OpenAs(file, false, false, busyTimeoutMs, &rc, reason);
        if (o == Outcome::Failed && IsNotWritableCode(rc)) {
            notWritable(*reason);
        } else if (o != Outcome::Ok) {
            // Corrupt, or a failure that has nothing to do with writing. OpenAs has already closed
            // the handle.
            return o;
        } else if (sqlite3_db_readonly(_db, "main") == 1) {
            // SQLite can open a write-protected file read-only and still return SQLITE_OK, so
            // success alone does not prove that it can be written.
            notWritable("the file cannot be written");
        } else {
            o = schema.check(_db, &empty, reason);
            if (o == Outcome::Newer) {
                // A later version's file: read it, never write or replace it.
                Close(false);
                _readOnlyReason = *reason;
                // Goes one level deep only, as ReadOnly mode never reaches this branch. The nested
                // call clears _readOnlyReason, so it is set again afterwards. When the file can be
                // read, the connection stays open and the result is Newer.
                Outcome ro = Open(file, Mode::ReadOnly, logName, busyTimeoutMs, schema, reason);
                _readOnlyReason = *reason;
                return ro == Outcome::Ok || ro == Outcome::Newer ? Outcome::Newer : ro;
            }
            if (o != Outcome::Ok) {
                Close(o == Outcome::Corrupt);
                return o;
            }
            if (!QueryText(_db, "PRAGMA journal_mode=WAL", &text, &rc, reason)) {
                if (!IsNotWritableCode(rc)) {
                    Close(IsCorruptCode(rc));
                    return IsCorruptCode(rc) ? Outcome::Corrupt : Outcome::Failed;
                }
                notWritable(*reason);
            } else {
                if (text != "wal" && logName)
                    Debug::LogWarning(std::string(logName) + ": " + file.string() +
                                      " cannot use a WAL journal; using " + text);
                // Every write is one the caller relies on once it returns.
                if (!QueryText(_db, "PRAGMA synchronous=FULL", &text, &rc, reason)) {
                    Close(false);
                    return Outcome::Failed;
                }
                if (!empty) return Outcome::Ok;
                if (schema.create(_db, reason)) {
                    // An existing empty file gets its tables too but does not count as created.
                    // For a new one the folder is synced, so that its directory entry also
                    // survives a power cut.
                    if (!existed) {
                        _created = true;
                        SyncFolder(file.parent_path());
                    }
                    return Outcome::Ok;
                }
                *reason = "cannot create the tables: " + *reason;
                // The code is read from the handle, so this test has to come before either branch
                // closes it.
                if (!IsNotWritableCode(sqlite3_extended_errcode(_db))) {
                    Close(false);
                    return Outcome::Failed;
                }
                notWritable(*reason);
            }
        }
        // Nothing to read when there was no file before.
        if (!fallBack || !existed) {
            Close(false);
            return Outcome::Failed;
        }
    } else if (!existed) {
        *reason = "no such file";
        return Outcome::Failed;
    }

    // Read-only. A WAL file whose folder cannot hold the shared-memory file opens only immutable.
    Outcome o = OpenAs(file, true, false, busyTimeoutMs, &rc, reason);
    if (o == Outcome::Failed) {
        // The first error is kept because it names the real obstacle; the immutable try is only a
        // fallback.
        const std::string first = *reason;
        o = OpenAs(file, true, true, busyTimeoutMs, &rc, reason);
        if (o != Outcome::Ok) {
            *reason = first;
            return o;
        }
        std::error_code walEc;
        // An immutable open ignores the WAL, so a non-empty one means that there are changes this
        // connection will not see.
        const auto walBytes = fs::file_size(file.string() + "-wal", walEc);
        if (!walEc && walBytes > 0 && logName)
            Debug::LogWarning(std::string(logName) + ": " + file.string() +
                              " is read as of its last merge; the newest changes in its -wal file stay "
                              "unread until the folder can be written");
    } else if (o != Outcome::Ok) {
        return o;
    }
    // Newer leaves the connection open for reading, just like Ok.
    o = schema.check(_db, &empty, reason);
    // Read-only: nothing is moved aside; the caller reports what was wrong.
    if (o == Outcome::Corrupt || o == Outcome::Failed) Close(false);
    return o;
}

// Does nothing when already closed. Closing the last connection normally merges the WAL into the
// file and deletes it; keepWal turns that off, so a damaged file is not altered further. With
// sqlite3_close_v2, statements not yet finalized delay the real close until they are.
void Connection::Close(bool keepWal) {
    if (!_db) return;
    if (keepWal) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(_db);
    _db = nullptr;
    _readOnly = false;
}

// The flag tells SQLite that the statement will be kept and reused. The caller has to finalize it.
bool Connection::Prepare(const char* sql, sqlite3_stmt** st, std::string* reason) {
    int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc != SQLITE_OK) *reason = sqlite3_errmsg(_db);
    return rc == SQLITE_OK;
}

// Gives the first column of the first row only. No row or a NULL gives an empty string and still
// counts as success.
bool QueryText(sqlite3* db, const char* sql, std::string* out, int* rc, std::string* error) {
    sqlite3_stmt* st = nullptr;
    *rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (*rc == SQLITE_OK) {
        *rc = sqlite3_step(st);
        if (*rc == SQLITE_ROW) {
            auto* text = sqlite3_column_text(st, 0);
            *out = text ? reinterpret_cast<const char*>(text) : "";
            *rc = SQLITE_OK;
        } else if (*rc == SQLITE_DONE) {
            out->clear();
            *rc = SQLITE_OK;
        }
    }
    // The message is read, and the column text copied, before sqlite3_finalize, which ends the
    // life of that text.
    if (*rc != SQLITE_OK) *error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return *rc == SQLITE_OK;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *error = sqlite3_errmsg(db);
    return false;
}

// A bare file name has an empty parent path, which here means the current folder. Failure is not
// reported: the sync is best effort.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// `dest` is set only when the file and its siblings have all been moved; false can also mean that
// the main file has moved but a sibling has not.
bool MoveAside(const fs::path& file, fs::path* dest, std::string* error) {
    const char* siblings[] = {"-wal", "-shm"};
    std::string base = file.string() + ".corrupt-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    auto taken = [&](const std::string& name) {
        if (fs::exists(name, ec)) return true;
        for (auto* s : siblings)
            if (fs::exists(name + s, ec)) return true;
        return false;
    };
    // A name counts as taken if its -wal or -shm exists too. If "game.db.corrupt-1000" is taken,
    // the next tries are "game.db.corrupt-1000-2" and then "-3".
    std::string target = base;
    for (int n = 2; taken(target); ++n)
        target = base + "-" + std::to_string(n);

    fs::rename(file, target, ec);
    if (ec) {
        *error = "cannot move it to " + target + ": " + ec.message();
        return false;
    }
    // The suffix goes after the new name, as in "game.db.corrupt-1000-wal", so SQLite still finds
    // the WAL when the moved file is opened.
    for (auto* s : siblings) {
        fs::path from = file.string() + s;
        if (!fs::exists(from, ec)) continue;
        // A stale WAL beside the fresh file would be replayed into it, so this must not fail quietly.
        fs::rename(from, target + s, ec);
        if (ec) {
            *error = "moved it to " + target + " but cannot move " + from.string() + ": " + ec.message();
            return false;
        }
    }
    *dest = target;
    return true;
}

} // namespace platform::sqlite
