// Hands work from worker threads (SDK callbacks, network I/O) back to the main thread.
// Post from any thread; Drain on the main thread, which the engine does once per frame.
#pragma once

#include <functional>

namespace platform {

class MainThreadQueue {
public:
    static void Post(std::function<void()> action);
    // Runs, in posting order, what was posted before the call; what those actions post waits
    // for the next Drain, so a self-reposting action cannot stall the frame. An action that
    // throws is logged as an exception and the rest still run. Returns how many ran.
    static int Drain();
    static int Pending();
    // Drops what has not run (tests, shutdown).
    static void Clear();
};

} // namespace platform
