// Analytics and attribution events on their way to the event store. Append, from any thread,
// costs the caller a copy of the event into the pending batch; one writer thread stores the
// batches (when one fills, half a second after its oldest event, or on Flush). Nothing appended is dropped:
// a failing store keeps the events queued and is retried, a damaged file is replaced.
// Owned by the local services of a run; Flush and Close block until the store has written.
#pragma once

#include "platform/sdk/local/EventStore.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::sdk {

class EventLog {
public:
    // Opens the store; with `startFresh` the current file is to be moved aside first.
    using StoreOpener = std::function<std::unique_ptr<EventStore>(bool startFresh, std::string* error)>;

    struct Options {
        size_t batchSize = 512;       // events that wake the writer at once
        double maxDelaySeconds = 0.5; // longest an event waits for its batch
        double retrySeconds = 2.0;    // pause after a failed write before the next try
    };

    explicit EventLog(StoreOpener opener);
    EventLog(StoreOpener opener, Options options);
    ~EventLog(); // Close()
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Append(double time, EventSource source, std::string_view name,
                const std::vector<Parameter>& parameters);
    void SetUserProperty(UserProperty property);

    // Blocks until everything appended before the call is stored; false (logged) if the store
    // failed to take it.
    bool Flush();
    // Flush, stop the writer, close the store. Later appends are dropped with one warning.
    void Close();

    // Events and properties not stored yet.
    size_t Pending() const;
    // The store's session once it has opened, else 0.
    std::int64_t Session() const;

private:
    void Run();
    bool WriteBatch(EventBatch& batch, std::string& error);

    StoreOpener _opener;
    Options _options;

    mutable std::mutex _mutex;
    std::condition_variable _wakeWriter;
    std::condition_variable _progress;
    EventBatch _pending;
    EventBatch _spare;           // emptied, capacity kept for the next round
    std::uint64_t _appended = 0; // entries ever appended
    std::uint64_t _stored = 0;   // entries ever stored
    std::uint64_t _failures = 0; // failed write attempts
    bool _flushRequested = false;
    bool _stop = false;
    bool _closed = false;
    bool _warnedClosed = false;
    bool _writerDone = false;
    std::chrono::steady_clock::time_point _oldestPendingAt;
    std::int64_t _session = 0;
    std::thread _writer;

    // Writer thread only.
    std::unique_ptr<EventStore> _store;
    bool _reportedFailure = false;
};

} // namespace platform::sdk
