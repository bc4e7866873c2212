// Feed of raw finger and mouse events from the window backend and the test harness. Any thread;
// queued events apply, in order, at the start of the next frame (Fingers turns them into events).
#pragma once

#include "platform/math/Vector2.h"

#include <cstdint>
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

    // Input system: everything queued so far, oldest first.
    static std::vector<Event> Take();
    static void Clear();
};

} // namespace platform
