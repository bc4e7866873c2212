// The parts of the event log that are the same with or without a writer thread: writing one
// batch to the store and the counters.
#include "platform/sdk/local/EventLog.h"

#include "platform/core/Debug.h"

namespace platform::sdk {

size_t EventLog::Pending() const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(_appended - _stored);
}

std::int64_t EventLog::Session() const {
    std::lock_guard lock(_mutex);
    return _session;
}

bool EventLog::WriteBatch(EventBatch& batch, std::string& error) {
    auto report = [&](const std::string& what) {
        if (!_reportedFailure)
            Debug::LogError("Event store: " + what + "; " + std::to_string(batch.Size()) +
                            " events are kept to try again");
        _reportedFailure = true;
        return false;
    };
    auto opened = [&] {
        std::lock_guard lock(_mutex);
        _session = _store->Session();
    };
    if (!_store) {
        _store = _opener(false, &error);
        if (!_store) return report("cannot open the file: " + error);
        opened();
    }
    bool corrupt = false;
    if (!_store->Write(batch, &error, &corrupt)) {
        if (!corrupt) return report("cannot write: " + error);
        // The file went bad under us: it is moved aside and the batch goes into a fresh one.
        _store.reset();
        _store = _opener(true, &error);
        if (!_store) return report("cannot replace the damaged file: " + error);
        opened();
        if (!_store->Write(batch, &error, &corrupt)) return report("cannot write: " + error);
    }
    _reportedFailure = false;
    return true;
}

} // namespace platform::sdk
