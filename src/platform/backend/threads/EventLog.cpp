#include "platform/sdk/local/EventLog.h"

#include "platform/core/Debug.h"

#include <algorithm>
#include <chrono>

namespace platform::sdk {

namespace {
using SteadyClock = std::chrono::steady_clock;

SteadyClock::duration Seconds(double s) {
    return std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(s));
}

// A failed batch goes back in front of what arrived meanwhile, so the order is kept.
void PutBack(EventBatch& pending, EventBatch&& failed) {
    failed.Append(std::move(pending));
    std::swap(pending, failed);
}
} // namespace

EventLog::EventLog(StoreOpener opener) : EventLog(std::move(opener), Options{}) {}

EventLog::EventLog(StoreOpener opener, Options options) : _opener(std::move(opener)), _options(options) {
    if (_options.batchSize == 0) _options.batchSize = 1;
    _writer = std::thread([this] { Run(); });
}

EventLog::~EventLog() {
    Close();
}

void EventLog::Append(double time, EventSource source, std::string_view name,
                      const std::vector<Parameter>& parameters) {
    bool wake = false;
    bool warn = false;
    {
        std::lock_guard lock(_mutex);
        if (_closed) {
            warn = !_warnedClosed;
            _warnedClosed = true;
        } else {
            if (_pending.Empty()) _oldestPendingAt = SteadyClock::now();
            // Copied into the batch's own buffer: the caller frees its parameters itself, on its
            // own thread, so the allocator never shuttles memory between threads.
            _pending.Add(time, source, name, parameters);
            ++_appended;
            // Only the event that fills a batch wakes the writer; the rest wait for the timer,
            // which keeps a wake-up off the caller's path.
            wake = _pending.Events().size() == _options.batchSize;
        }
    }
    if (wake) _wakeWriter.notify_one();
    if (warn) Debug::LogWarning("Event store is closed; events logged from now on are dropped");
}

void EventLog::SetUserProperty(UserProperty property) {
    bool warn = false;
    {
        std::lock_guard lock(_mutex);
        if (_closed) {
            warn = !_warnedClosed;
            _warnedClosed = true;
        } else {
            if (_pending.Empty()) _oldestPendingAt = SteadyClock::now();
            _pending.Add(std::move(property));
            ++_appended;
        }
    }
    if (warn) Debug::LogWarning("Event store is closed; events logged from now on are dropped");
}

bool EventLog::Flush() {
    std::unique_lock lock(_mutex);
    const std::uint64_t target = _appended;
    const std::uint64_t failures = _failures;
    if (_stored >= target) return true;
    if (_writerDone) return false;
    _flushRequested = true;
    _wakeWriter.notify_one();
    _progress.wait(lock, [&] { return _stored >= target || _failures != failures || _writerDone; });
    return _stored >= target;
}

void EventLog::Close() {
    {
        std::lock_guard lock(_mutex);
        if (_closed) return;
        _closed = true;
        _stop = true;
    }
    _wakeWriter.notify_one();
    if (_writer.joinable()) _writer.join();
    // The writer has gone, so its store is ours to close.
    _store.reset();
}

void EventLog::Run() {
    std::unique_lock lock(_mutex);
    auto retryAt = SteadyClock::time_point::min();
    for (;;) {
        // Sleep until a batch is due: stop, a flush, a full batch or the oldest event's deadline,
        // but not inside the pause after a failure unless the log is closing.
        for (;;) {
            if (_stop) break;
            const auto now = SteadyClock::now();
            const auto deadline = _oldestPendingAt + Seconds(_options.maxDelaySeconds);
            const bool due =
                !_pending.Empty() &&
                (_flushRequested || _pending.Events().size() >= _options.batchSize || now >= deadline);
            if (due && now >= retryAt) break;
            auto wakeAt = now + Seconds(_options.maxDelaySeconds);
            if (due)
                wakeAt = retryAt;
            else if (!_pending.Empty())
                wakeAt = std::max(deadline, retryAt);
            _wakeWriter.wait_until(lock, wakeAt);
        }
        if (_pending.Empty()) break; // stopping with nothing left
        // The pending batch swaps with the spare one, which keeps its memory from the last
        // round, so appends rarely grow a buffer.
        EventBatch batch;
        std::swap(batch, _pending);
        std::swap(_pending, _spare);
        _flushRequested = false;
        const bool stopping = _stop;
        lock.unlock();

        std::string error;
        const bool ok = WriteBatch(batch, error);
        const size_t written = batch.Size();
        // Emptied here, outside the lock, so appends never wait on it.
        if (ok) batch.Clear();
        size_t lost = 0;
        lock.lock();
        if (ok) {
            _stored += written;
            std::swap(_spare, batch);
        } else {
            ++_failures;
            PutBack(_pending, std::move(batch));
            retryAt = SteadyClock::now() + Seconds(_options.retrySeconds);
            if (stopping) lost = _pending.Size();
        }
        _progress.notify_all();
        if (lost > 0) {
            lock.unlock();
            Debug::LogError("Event store: " + std::to_string(lost) + " events could not be stored (" + error +
                            ")");
            lock.lock();
            break;
        }
    }
    _writerDone = true;
    _progress.notify_all();
}

} // namespace platform::sdk
