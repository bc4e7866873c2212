// The state of one tween, shared by its Tween handles and the TweenSystem that advances it.
// Kinds of tween (value, path, rotation) implement Startup and Apply. Main thread only.
#pragma once

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace platform::detail {

class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Advances by `seconds` of its own time base (game or real); applies the value and runs the
    // callbacks that are due. Does nothing once finished.
    void Advance(float seconds);
    // complete: applies the end value and runs OnComplete before the kill.
    void Kill(bool complete);
    // Target or link gone: ends without a value or OnComplete, as a kill does.
    bool Orphaned() const;
    bool Finished() const { return _finished; }

    // Settings.
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::Unset;
    float overshoot = 1.70158f;
    float period = 0;
    bool realTime = false;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool paused = false;
    Ref<Object> link;
    bool linked = false;
    Ref<Object> target;
    const Object* targetKey = nullptr;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

    // State.
    bool started = false;
    bool complete = false;
    float delayElapsed = 0;
    float elapsed = 0;
    int completedLoops = 0;

protected:
    // Reads the start value (the delay is over).
    virtual void Startup() = 0;
    // Sets the value at `position` seconds into a loop (0..duration; exact ends at 0 and at
    // duration) of loop number `loop` (for incremental loops).
    virtual void Apply(float position, int loop) = 0;
    // Drops the getters, setters and captured state once finished.
    virtual void Release() {}
    // Punches and shakes loop by restarting whatever the loop type says.
    virtual bool SupportsLoopType() const { return true; }

private:
    void ApplyAt(float elapsedInLoop, int loop);
    void ApplyFinal();
    void Finish();
    bool _finished = false;
};

} // namespace platform::detail
