// Where analytics and attribution events live between runs: batches written in one go, read
// back for inspection. Owned and used by the EventLog's writer thread; implementations hold
// no state shared with other threads. The SQLite file store is in backend/sqlite.
#pragma once

#include "platform/sdk/Analytics.h"
#include "platform/sdk/local/EventBatch.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::sdk {

// An event as read back from the store.
struct StoredEvent {
    double Time = 0;          // seconds since 1970 (UTC), when it was logged
    std::int64_t Session = 0; // run of the app it was logged in, from 1; the store assigns it
    EventSource Source = EventSource::Analytics;
    std::string Name;
    std::vector<Parameter> Parameters;
};

class EventStore {
public:
    virtual ~EventStore() = default;
    virtual const std::filesystem::path& File() const = 0;
    // The session this store opened, stamped on every event it writes.
    virtual std::int64_t Session() const = 0;
    // The whole batch in one transaction, on disk when this returns true. On false nothing of it
    // was written; *corrupt tells a damaged file (to be replaced) from a passing failure.
    virtual bool Write(const EventBatch& batch, std::string* error, bool* corrupt) = 0;
};

// Opens (creating folder and file) and starts a new session. A file that is not a usable event
// store, or any file when `startFresh`, is moved aside to "<file>.corrupt-<unix time>" with a
// logged error, and a fresh one takes its place. Null, with the reason, when it cannot be opened.
std::unique_ptr<EventStore> OpenSqliteEventStore(const std::filesystem::path& file, bool startFresh,
                                                 std::string* error);

// Stored events oldest first (only the newest `tail` when given), without changing the file.
// True with nothing visited when the file does not exist.
bool ReadSqliteEvents(const std::filesystem::path& file, std::optional<long long> tail,
                      const std::function<void(const StoredEvent&)>& visit, std::string* error);
bool ReadSqliteUserProperties(const std::filesystem::path& file, std::vector<UserProperty>& out,
                              std::string* error);

} // namespace platform::sdk
