// The event log without a writer thread: batches are written on the main loop, from a browser
// timer half a second after a batch's first event (or at once when one fills), and by Flush and
// Close directly. The store is SQLite in memory-backed files, so a write takes no real I/O.
#include "platform/sdk/local/EventLog.h"

#include "platform/core/Debug.h"

#include <emscripten.h>

#include <map>

namespace platform::sdk {

namespace {
// Live logs by address, with a generation so a timer never reaches a newer log at an old address.
std::map<const EventLog*, std::uint64_t>& Live() {
    static std::map<const EventLog*, std::uint64_t> live;
    return live;
}
std::uint64_t g_generation = 0;

struct Due {
    EventLog* log;
    std::uint64_t generation;
};

void PutBack(EventBatch& pending, EventBatch&& failed) {
    failed.Append(std::move(pending));
    std::swap(pending, failed);
}
} // namespace

EventLog::EventLog(StoreOpener opener) : EventLog(std::move(opener), Options{}) {}

EventLog::EventLog(StoreOpener opener, Options options) : _opener(std::move(opener)), _options(options) {
    if (_options.batchSize == 0) _options.batchSize = 1;
    Live()[this] = ++g_generation;
}

EventLog::~EventLog() {
    Close();
    Live().erase(this);
}

// `_flushRequested` marks a timer as set.
void EventLog::Append(double time, EventSource source, std::string_view name,
                      const std::vector<Parameter>& parameters) {
    if (_closed) {
        if (!_warnedClosed) Debug::LogWarning("Event store is closed; events logged from now on are dropped");
        _warnedClosed = true;
        return;
    }
    _pending.Add(time, source, name, parameters);
    ++_appended;
    if (_pending.Events().size() >= _options.batchSize) {
        Run();
        return;
    }
    if (_flushRequested) return;
    _flushRequested = true;
    auto* due = new Due{this, Live()[this]};
    emscripten_async_call(
        [](void* arg) {
            std::unique_ptr<Due> d(static_cast<Due*>(arg));
            auto it = Live().find(d->log);
            if (it == Live().end() || it->second != d->generation) return;
            d->log->_flushRequested = false;
            d->log->Run();
        },
        due, static_cast<int>(_options.maxDelaySeconds * 1000));
}

void EventLog::SetUserProperty(UserProperty property) {
    if (_closed) {
        if (!_warnedClosed) Debug::LogWarning("Event store is closed; events logged from now on are dropped");
        _warnedClosed = true;
        return;
    }
    _pending.Add(std::move(property));
    ++_appended;
}

bool EventLog::Flush() {
    if (_stored >= _appended) return true;
    Run();
    return _stored >= _appended;
}

void EventLog::Close() {
    if (_closed) return;
    _closed = true;
    Run();
    if (_appended > _stored)
        Debug::LogError("Event store: " + std::to_string(_appended - _stored) +
                        " events could not be stored");
    _store.reset();
    _writerDone = true;
}

// Writes everything pending once; a failure keeps it for the next write.
void EventLog::Run() {
    if (_pending.Empty()) return;
    EventBatch batch;
    std::swap(batch, _pending);
    std::swap(_pending, _spare);
    std::string error;
    if (WriteBatch(batch, error)) {
        _stored += batch.Size();
        batch.Clear();
        std::swap(_spare, batch);
    } else {
        ++_failures;
        PutBack(_pending, std::move(batch));
    }
}

} // namespace platform::sdk
