/*
 * Threads append to one mutex-guarded queue, and Take empties it as a single batch that the hook
 * may edit before the caller gets it.
 */
#include "platform/input/FingerInput.h"

#include <mutex>

namespace platform {

namespace {
struct Queue {
    std::mutex mutex; // the backend may feed from its event thread
    std::vector<FingerInput::Event> events;
    std::function<void(std::vector<FingerInput::Event>&)> hook; // main thread only
};
// Built on first use, so even another file's static initializer can queue events.
Queue& Q() {
    static Queue q;
    return q;
}
void Push(FingerInput::Event e) {
    std::lock_guard lock(Q().mutex);
    Q().events.push_back(e);
}
} // namespace

void FingerInput::QueueDown(std::int64_t id, Vector2 p) { Push({Kind::Down, id, p}); }
void FingerInput::QueueMove(std::int64_t id, Vector2 p) { Push({Kind::Move, id, p}); }
void FingerInput::QueueUp(std::int64_t id, Vector2 p) { Push({Kind::Up, id, p}); }
void FingerInput::QueueUp(std::int64_t id) { Push({Kind::Up, id, std::nullopt}); }
void FingerInput::QueueCancelAll() { Push({Kind::CancelAll, 0, std::nullopt}); }

std::vector<FingerInput::Event> FingerInput::Take() {
    std::vector<Event> out;
    {
        std::lock_guard lock(Q().mutex);
        // Swapping with an empty vector keeps the lock short; later pushes land in the next batch.
        out.swap(Q().events);
    }
    // Runs after the lock is released, so a hook that queues events does not deadlock; it is
    // called for empty batches too.
    if (Q().hook) Q().hook(out);
    return out;
}

void FingerInput::SetTakeHook(std::function<void(std::vector<Event>&)> hook) {
    Q().hook = std::move(hook);
}

// Drops only events not yet taken; the hook stays installed.
void FingerInput::Clear() {
    std::lock_guard lock(Q().mutex);
    Q().events.clear();
}

} // namespace platform
