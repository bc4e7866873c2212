// Handle to a running tween: chain its settings right after creating it
//     Tweens::Scale(t, {1, 1, 1}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(done);
// Settings take effect from the next update; start values are read when the delay is over.
// A default-constructed or finished handle is inert: every call on it does nothing.
// Main thread only; tweens advance in phase 5 of the frame (see Engine.h).
#pragma once

#include "platform/tween/Ease.h"

#include <functional>
#include <memory>

namespace platform {

class Object;

namespace detail {
class TweenCore;
}

enum class LoopType {
    Restart = 0,     // every loop runs start to end
    Yoyo = 1,        // every other loop runs backwards
    Incremental = 2, // each loop continues from the previous end
};

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

    // Not yet completed or killed.
    bool IsActive() const;
    // Active, past its delay and not paused.
    bool IsPlaying() const;
    bool IsComplete() const;
    float Duration() const;         // seconds of one loop
    float Elapsed() const;          // seconds into the current loop, delay excluded
    int CompletedLoops() const;

    Tween& SetEase(Ease ease);
    // Back curves: overshoot; elastic curves: amplitude, and period in units of the duration.
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    Tween& SetDelay(float seconds);
    // true: counts real time and keeps running while the time scale is 0.
    Tween& SetUpdate(bool realTime);
    // loops -1: forever. Loops of punches and shakes always restart.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // Dies with `link` (destroyed or deactivated), without completing.
    Tween& SetLink(Object* link);
    // Key for Tweens::Kill(target). Tweens on a transform or a source have it as their target
    // already; a tween dies silently once its target is destroyed.
    Tween& SetTarget(Object* target);

    Tween& OnStart(std::function<void()> fn);        // when the delay is over
    Tween& OnUpdate(std::function<void()> fn);       // after each applied value
    Tween& OnStepComplete(std::function<void()> fn); // after each loop
    Tween& OnComplete(std::function<void()> fn);     // once, after the last loop
    Tween& OnKill(std::function<void()> fn);         // once, however it ends

    Tween& Pause();
    Tween& Play();
    // complete: jump to the end value and call OnComplete first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    const std::shared_ptr<detail::TweenCore>& Core() const { return _core; }

private:
    std::shared_ptr<detail::TweenCore> _core;
};

} // namespace platform
