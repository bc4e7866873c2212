#include "platform/backend/sqlite/SqliteFiles.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <system_error>

namespace platform::sqlite {

namespace fs = std::filesystem;

bool IsCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

OpenCheck OpenChecked(const fs::path& file, int busyTimeoutMs, sqlite3** db, std::string* reason) {
    auto fail = [&](int rc) {
        const bool corrupt = IsCorruptCode(rc);
        Close(*db, corrupt);
        return corrupt ? OpenCheck::Corrupt : OpenCheck::Failed;
    };
    int rc = sqlite3_open_v2(file.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *reason = *db ? sqlite3_errmsg(*db) : sqlite3_errstr(rc);
        return fail(rc);
    }
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, busyTimeoutMs);
    std::string text;
    if (!QueryText(*db, "PRAGMA quick_check", &text, &rc, reason)) return fail(rc);
    if (text != "ok") {
        // Its report can run to many lines; one line of the start is enough for the log.
        std::replace(text.begin(), text.end(), '\n', ' ');
        if (text.size() > 160) text = text.substr(0, 160) + "...";
        *reason = "quick_check: " + text;
        Close(*db, true);
        return OpenCheck::Corrupt;
    }
    return OpenCheck::Ok;
}

void Close(sqlite3*& db, bool keepWal) {
    if (!db) return;
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
    db = nullptr;
}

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
    if (*rc != SQLITE_OK) *error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return *rc == SQLITE_OK;
}

bool Exec(sqlite3* db, const char* sql, std::string* error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    *error = sqlite3_errmsg(db);
    return false;
}

void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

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
    std::string target = base;
    for (int n = 2; taken(target); ++n)
        target = base + "-" + std::to_string(n);

    fs::rename(file, target, ec);
    if (ec) {
        *error = "cannot move it to " + target + ": " + ec.message();
        return false;
    }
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
