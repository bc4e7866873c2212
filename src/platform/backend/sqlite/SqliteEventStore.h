// Event store in one SQLite file (WAL journal, synchronous=FULL: a written batch survives a
// crash or power cut). Used by one thread at a time; one connection per store.
//   [x] typed parameters as JSON text ([["name", value], ...]) in one column, any bytes in texts
//   [x] bound parameters only; nothing of an event ever becomes SQL text
//   [x] corrupt file, failed quick_check or foreign file: moved aside with its -wal/-shm, fresh file
//   [x] read-only inspection while a game writes the file (WAL readers)
//   [ ] pruning old events: the file grows with play (about 100 bytes per event)
#pragma once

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

private:
    enum class Outcome { Ok, Corrupt, Failed };

    explicit SqliteEventStore(std::filesystem::path file) : _file(std::move(file)) {}
    Outcome Connect(std::string* reason);
    Outcome CheckSchema(bool* empty, std::string* reason);
    void Disconnect(bool keepWal);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _insertEvent = nullptr;
    sqlite3_stmt* _upsertProperty = nullptr;
    std::int64_t _session = 0;
};

} // namespace platform::sdk
