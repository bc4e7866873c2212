/*
 * Holds the life of a tween: Advance spends the delay, calls Startup once, counts loops and
 * applies the value, while Kill ends it early. Both end in Finish, which runs once and drops the
 * callbacks. Tween handles share the core and change its settings only while it is active.
 * Callbacks may kill the tween they belong to, so _finished is checked again after those that more
 * work follows.
 */
#include "platform/tween/Tween.h"

#include "platform/core/GameObject.h"
#include "platform/tween/TweenCore.h"

#include <cmath>

namespace platform {

namespace {

// A component counts as destroyed as soon as its game object is gone or marked, even if it is not
// marked itself.
bool Destroyed(Object* o) {
    if (!o || o->IsDestroyMarked()) return true;
    if (auto* c = dynamic_cast<Component*>(o)) {
        GameObject* go = c->GetGameObject();
        return !go || go->IsDestroyMarked();
    }
    return false;
}

// Links follow routines and delayed calls: a deactivated link ends the tween too.
bool LinkAlive(Object* o) {
    if (Destroyed(o)) return false;
    // GetGameObject cannot be null here, since Destroyed has already ruled that out.
    if (auto* c = dynamic_cast<Component*>(o)) return c->GetGameObject()->ActiveInHierarchy();
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->ActiveInHierarchy();
    return true;
}

void Call(std::function<void()>& fn) {
    if (!fn) return;
    // A callback may replace itself or kill its own tween while it runs.
    auto f = fn;
    f();
}

} // namespace

namespace detail {

// The linked flag and targetKey tell a reference that was never set from one whose object has
// gone. Unlike a link, a target that is merely deactivated does not end the tween.
bool TweenCore::Orphaned() const {
    if (linked && !LinkAlive(link.Get())) return true;
    if (targetKey && Destroyed(target.Get())) return true;
    return false;
}

void TweenCore::Advance(float seconds) {
    if (_finished) return;
    // Checked before the pause, so a paused tween also ends when its link or target goes.
    if (Orphaned()) {
        Finish();
        return;
    }
    if (paused) return;
    float dt = seconds;
    if (delayElapsed < delay) {
        delayElapsed += dt;
        if (delayElapsed < delay) return;
        // The part of the frame beyond the delay goes to the first loop: a delay of 0.1 with 0.08
        // spent and a frame of 0.05 leaves 0.03.
        dt = delayElapsed - delay;
        delayElapsed = delay;
    }
    if (!started) {
        started = true;
        Startup();
        Call(onStart);
        if (_finished) return;
    }
    // Handled apart because the loop arithmetic below divides by the duration and would never use
    // up elapsed. An endless tween counts as one loop here.
    if (duration <= 0) {
        completedLoops = loops < 0 ? 1 : loops;
        ApplyFinal();
        complete = true;
        Call(onUpdate);
        // If onUpdate killed the tween, Finish has emptied onComplete and nothing is called.
        Call(onComplete);
        Finish();
        return;
    }
    elapsed += dt;
    if (elapsed >= duration) {
        // Many loops passed in one update (a long frame, a tiny duration): skip the middle ones.
        float whole = std::floor(elapsed / duration);
        if (whole > 3) {
            // Leaves about two loops to run normally: duration 0.1 and elapsed 1.05 skip 8 loops
            // and keep 0.25. Skipped loops get no onStepComplete, but they are counted, so Yoyo
            // keeps its direction.
            int skip = static_cast<int>(whole) - 2;
            // Keeps at least the last loop for the code below, which does the completion.
            if (loops >= 0) skip = std::min(skip, std::max(0, loops - completedLoops - 1));
            completedLoops += skip;
            elapsed -= duration * static_cast<float>(skip);
        }
    }
    while (elapsed >= duration) {
        if (loops >= 0 && completedLoops + 1 >= loops) {
            completedLoops = loops;
            ApplyFinal();
            // Set before the callbacks, so IsComplete is already true inside them.
            complete = true;
            Call(onUpdate);
            if (!_finished) Call(onStepComplete);
            if (!_finished) Call(onComplete);
            Finish();
            return;
        }
        elapsed -= duration;
        ++completedLoops;
        Call(onStepComplete);
        // After a kill Release has run, so no further value may be applied.
        if (_finished) return;
    }
    ApplyAt(elapsed, completedLoops);
    Call(onUpdate);
}

void TweenCore::ApplyAt(float elapsedInLoop, int loop) {
    bool shaped = SupportsLoopType();
    bool backwards = shaped && loopType == LoopType::Yoyo && loop % 2 == 1;
    // A Yoyo loop with an odd index runs from the end: duration 2 and elapsed 0.5 apply position
    // 1.5.
    Apply(backwards ? duration - elapsedInLoop : elapsedInLoop,
          shaped && loopType == LoopType::Incremental ? loop : 0);
}

void TweenCore::ApplyFinal() {
    // Yoyo with 2 loops ends back at position 0, with 3 at duration; Incremental with 3 loops ends
    // on loop index 2.
    int done = completedLoops < 1 ? 1 : completedLoops;
    if (!SupportsLoopType() || loopType == LoopType::Restart) Apply(duration, 0);
    else if (loopType == LoopType::Yoyo) Apply(done % 2 == 1 ? duration : 0, 0);
    else Apply(duration, done - 1);
}

void TweenCore::Kill(bool completeFirst) {
    if (_finished) return;
    if (completeFirst && !Orphaned()) {
        // Completing during the delay still needs the start value, so Startup runs here, though
        // onStart is not called.
        if (!started) {
            started = true;
            Startup();
        }
        // An endless tween completes at the end of its current loop.
        completedLoops = loops < 0 ? completedLoops + 1 : loops;
        ApplyFinal();
        complete = true;
        Call(onComplete);
    }
    Finish();
}

void TweenCore::Finish() {
    if (_finished) return;
    // Set first, so a Kill from inside onKill returns at once.
    _finished = true;
    auto kill = std::move(onKill);
    // Clearing them frees what they captured, which may include a handle to this same core.
    onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
    Release();
    if (kill) kill();
}

} // namespace detail

bool Tween::IsActive() const { return _core && !_core->Finished(); }
bool Tween::IsPlaying() const {
    return IsActive() && !_core->paused && _core->delayElapsed >= _core->delay;
}
bool Tween::IsComplete() const { return _core && _core->complete; }
float Tween::Duration() const { return _core ? _core->duration : 0.0f; }
float Tween::Elapsed() const { return _core ? _core->elapsed : 0.0f; }
int Tween::CompletedLoops() const { return _core ? _core->completedLoops : 0; }

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) _core->ease = ease;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    if (IsActive()) {
        _core->ease = ease;
        _core->overshoot = overshootOrAmplitude;
        _core->period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Refused after the start, because Advance would otherwise begin waiting again in mid-tween.
    if (IsActive() && !_core->started) _core->delay = seconds > 0 ? seconds : 0;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (IsActive()) _core->realTime = realTime;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (IsActive()) {
        // Any negative count means endless, and 0 becomes a single loop.
        _core->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (IsActive() && !_core->started) _core->relative = relative;
    return *this;
}

Tween& Tween::SetLink(Object* link) {
    if (IsActive()) {
        _core->link = link;
        // Passing null removes the link instead of ending the tween.
        _core->linked = link != nullptr;
    }
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (IsActive()) {
        _core->target = target;
        _core->targetKey = target;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    // A finished tween takes no callback, since Finish has already done its clearing.
    if (IsActive()) _core->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (IsActive()) _core->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (IsActive()) _core->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (IsActive()) _core->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
    if (IsActive()) _core->onKill = std::move(fn);
    return *this;
}

Tween& Tween::Pause() {
    if (IsActive()) _core->paused = true;
    return *this;
}

Tween& Tween::Play() {
    if (IsActive()) _core->paused = false;
    return *this;
}

void Tween::Kill(bool complete) {
    if (_core) _core->Kill(complete);
}

} // namespace platform
