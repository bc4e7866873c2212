// Runs started routines and delayed calls, each linked to an object whose death (destroyed or
// deactivated) ends them. Owned by the Engine; main thread only.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();

    // The link is a Component or a GameObject; an empty link never dies.
    RoutineHandle Start(Routine routine, Ref<Object> link);
    void Stop(RoutineHandle handle);
    void StopAllLinkedTo(const Object* link);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    int Delay(Ref<Object> link, double seconds, bool realTime, std::function<void()> fn);
    void CancelDelay(int id);
    void CancelDelaysLinkedTo(const Object* link);

    // Called by the engine's frame.
    void RunFramePass();       // after Update: frame, time and predicate waits; delayed calls
    void RunEndOfFramePass();  // after rendering
    void Clear();

private:
    struct Entry;
    struct Delayed;
    bool LinkAlive(const Ref<Object>& link, bool wasLinked) const;
    void Resume(Entry& e);
    void Reap();
    std::vector<std::unique_ptr<Entry>> _entries;
    std::vector<Delayed> _delayed;
    std::uint64_t _nextId = 1;
    int _nextDelayId = 1;
    bool _inPass = false;
};

} // namespace platform
