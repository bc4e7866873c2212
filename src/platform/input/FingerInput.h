// Feed of raw finger and mouse events from the window backend and the test harness. Any thread;
// queued events apply, in order, at the start of the next frame (Fingers turns them into events).
#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

class FingerInput {
public:
    // The id the backend uses for the mouse's left button; it becomes a finger with IsMouse set.
    static constexpr std::int64_t MOUSE_ID = -1;

    enum class Kind { Down = 0, Move = 1, Up = 2, CancelAll = 3 };
    struct Event {
        Kind kind = Kind::Down;
        std::int64_t id = 0;              // backend finger id (SDL fingerId), or MOUSE_ID
        std::optional<Vector2> position;  // pixels, origin bottom-left; none = where it was
    };

    // A Down for an id already down counts as a Move; Move and Up for an unknown id are dropped.
    static void QueueDown(std::int64_t id, Vector2 screenPosition);
    static void QueueMove(std::int64_t id, Vector2 screenPosition);
    static void QueueUp(std::int64_t id, Vector2 screenPosition);
    static void QueueUp(std::int64_t id);
    // Lifts every finger (focus lost, app sent to the background).
    static void QueueCancelAll();

    // Input system: everything queued so far, oldest first, as the hook (if any) leaves it.
    static std::vector<Event> Take();
    // Sees, and may replace, each batch Take() hands out (a play recorder, a replay); main
    // thread only; empty: none.
    static void SetTakeHook(std::function<void(std::vector<Event>&)> hook);
    static void Clear();
};

} // namespace platform
