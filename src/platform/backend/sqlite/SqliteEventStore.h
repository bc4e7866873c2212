// Event store in one SQLite file (WAL journal, synchronous=FULL: a written batch survives a
// crash or power cut). Used by one thread at a time; one connection per store.
//   [x] typed parameters as JSON text ([["name", value], ...]) in one column, any bytes in texts
//   [x] bound parameters only; nothing of an event ever becomes SQL text
//   [x] corrupt file, failed quick_check or foreign file: moved aside with its -wal/-shm, fresh file
//   [x] read-only inspection while a game writes the file (WAL readers)
//   [x] a bounded history: events older than 30 days, and all but the newest 100,000, are dropped
//       (oldest first) at open and every few thousand events, as an upload would empty the store
#pragma once

#include "platform/backend/sqlite/SqliteFiles.h"
#include "platform/sdk/local/EventStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sdk {

class SqliteEventStore final : public EventStore {
public:
    static std::unique_ptr<SqliteEventStore> Open(const std::filesystem::path& file, bool startFresh,
                                                  std::string* error);
    ~SqliteEventStore() override;
    SqliteEventStore(const SqliteEventStore&) = delete;
    SqliteEventStore& operator=(const SqliteEventStore&) = delete;

    const std::filesystem::path& File() const override { return _file; }
    std::int64_t Session() const override { return _session; }
    bool Write(const EventBatch& batch, std::string* error, bool* corrupt) override;

    static constexpr double KEEP_SECONDS = 30 * 24 * 3600.0;
    static constexpr std::int64_t KEEP_EVENTS = 100000;
    static constexpr std::size_t PRUNE_EVERY = 5000;

private:
    explicit SqliteEventStore(std::filesystem::path file) : _file(std::move(file)) {}
    sqlite::Outcome Connect(std::string* reason);
    void Disconnect(bool keepWal);
    void Prune();

    std::filesystem::path _file;
    sqlite::Connection _conn;
    sqlite3_stmt* _insertEvent = nullptr;
    sqlite3_stmt* _upsertProperty = nullptr;
    sqlite3_stmt* _prune = nullptr;
    std::int64_t _session = 0;
    std::size_t _writtenSincePrune = 0;
};

} // namespace platform::sdk
