// Global finger events, as a touch package gives them: down, update (every frame while touching,
// the down frame included) and up, for touches and the mouse alike. Main thread only; events are
// raised at the start of each frame (platform events phase) from FingerInput's queue.
//
// Per finger and frame:
// | queued this frame      | raised                                   |
// |------------------------|------------------------------------------|
// | Down                   | OnFingerDown, then OnFingerUpdate        |
// | (nothing) / Move       | OnFingerUpdate (Moved or still)          |
// | Up                     | OnFingerUp at the release point          |
// | Down and Up            | OnFingerDown, then OnFingerUp (a tap)    |
#pragma once

#include "platform/core/Event.h"
#include "platform/input/Finger.h"

#include <functional>
#include <vector>

namespace platform {

class Fingers {
public:
    static Event<const Finger&>& OnFingerDown();
    static Event<const Finger&>& OnFingerUpdate();
    static Event<const Finger&>& OnFingerUp();

    // Fingers touching now, in the order they went down.
    static const std::vector<Finger>& Active();
    static int Count() { return static_cast<int>(Active().size()); }
    // Null when no finger of that index is touching.
    static const Finger* Find(int index);

    // Whether a screen point is over UI; the UI module installs the test. False without one.
    static bool IsOverGui(Vector2 screenPoint);
    static void SetGuiTest(std::function<bool(Vector2)> test);

    // Input system: applies the queue and raises the events; `seconds` is the real frame time.
    static void BeginFrame(float seconds);
    // Lifts every finger now, raising OnFingerUp for each.
    static void LiftAll();
    // Forgets every finger and handler without raising anything (engine teardown).
    static void Reset();
};

} // namespace platform
