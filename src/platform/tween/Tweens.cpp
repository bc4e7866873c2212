/*
 * Each call here fills a core object with closures and passes it through Launch to the running
 * engine's TweenSystem, which advances it while the caller keeps a handle to the same core. The
 * start value is read in Startup rather than when the factory is called, and Apply then writes a
 * value for each position it is given. ValueTween moves a value between two ends; PathTween adds
 * the offsets of a TweenPath to a transform's stored start. Delayed calls go to the engine's
 * scheduler instead. Without an engine the results are an empty handle, 0 or false.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/tween/Easing.h"
#include "platform/tween/TweenCore.h"
#include "platform/tween/TweenPath.h"
#include "platform/tween/TweenSystem.h"

#include <cmath>

namespace platform {

namespace {

// Shared by the whole process, not kept per engine. Eased reads it on each evaluation, so a change
// also bends the curve of tweens already running with Ease::Unset.
Ease g_defaultEase = Ease::OutQuad;

// Divides by the duration, so it must not be zero. ValueTween::Apply calls this only for positions
// strictly between 0 and the duration, which rules that out.
float Eased(const detail::TweenCore& t, float position) {
    Ease e = t.ease == Ease::Unset ? g_defaultEase : t.ease;
    return Easing::Evaluate(e, position / t.duration, t.overshoot, t.period);
}

// One name for all value types lets ValueTween<T> stay generic. None of the overloads clamps t, so
// an ease that overshoots can carry the value past its end.
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
Quaternion Lerp(Quaternion a, Quaternion b, float t) { return Quaternion::SlerpUnclamped(a, b, t); }

// From the getter's value at start-up to the end value; the ends are set exactly.
template <class T>
class ValueTween final : public detail::TweenCore {
public:
    std::function<T()> getter;
    std::function<void(T)> setter;
    std::function<T()> endAtStart; // end value decided when the tween starts (look-at)
    T endValue{};

protected:
    void Startup() override {
        _start = getter();
        if (endAtStart) endValue = endAtStart();
        // A relative end becomes absolute here: start 3 and end 2 give 5. This overwrites
        // endValue, so running Startup twice would add the start twice. Rotations are combined by
        // multiplication.
        if (relative) {
            if constexpr (std::is_same_v<T, Quaternion>) endValue = _start * endValue;
            else endValue = _start + endValue;
        }
    }
    void Apply(float position, int loop) override {
        T from = _start, to = endValue;
        if constexpr (!std::is_same_v<T, Quaternion>) {
            // A positive loop index shifts both ends by that many whole changes. From 2 to 5 with
            // loop 2, the change is 3, so this pass runs from 8 to 11. Quaternions ignore the
            // index and repeat the same turn.
            if (loop > 0) {
                T change = endValue - _start;
                from = _start + change * static_cast<float>(loop);
                to = from + change;
            }
        }
        // The end test must come first: with a zero duration, position 0 satisfies both tests and
        // has to land on the end value. Both tests also keep Eased from dividing by zero.
        if (position >= duration) setter(to);
        else if (position <= 0) setter(from);
        else setter(Lerp(from, to, Eased(*this, position)));
    }
    // A handle can keep this core alive after the tween is over, so the closures are dropped here
    // to free what they captured. Startup and Apply must not run afterwards, since calling an
    // empty std::function throws.
    void Release() override {
        getter = nullptr;
        setter = nullptr;
        endAtStart = nullptr;
    }

private:
    T _start{};
};

// Punches and shakes of a transform's local position, rotation or scale.
class PathTween final : public detail::TweenCore {
public:
    enum class Channel { Position, Rotation, Scale };
    Transform* transform = nullptr; // alive while the target is (checked before every update)
    Channel channel = Channel::Position;
    // Runs in Startup, so a shake draws its random numbers when it starts, not when it is
    // requested.
    std::function<TweenPath()> build;
    bool snapping = false;

protected:
    // Stores all three channels whichever one is used. The rotation is kept twice: Euler angles to
    // add offsets to, and the quaternion to restore it without a conversion.
    void Startup() override {
        _startPosition = transform->LocalPosition();
        _startRotation = transform->LocalRotation();
        _startEuler = transform->LocalEulerAngles();
        _startScale = transform->LocalScale();
        _path = build();
    }
    void Apply(float position, int) override {
        // Also catches a zero duration, in which case the path is never evaluated.
        if (position >= duration) {
            // Back exactly where it began.
            switch (channel) {
            case Channel::Position: transform->SetLocalPosition(_startPosition); break;
            case Channel::Rotation: transform->SetLocalRotation(_startRotation); break;
            case Channel::Scale: transform->SetLocalScale(_startScale); break;
            }
            return;
        }
        Vector3 offset = _path.Evaluate(position);
        switch (channel) {
        case Channel::Position: {
            Vector3 p = _startPosition + offset;
            // Rounds the resulting local position, not the offset: start 0.4 plus offset 0.3
            // becomes 1. The final step restores the unrounded start.
            if (snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
            transform->SetLocalPosition(p);
            break;
        }
        case Channel::Rotation: transform->SetLocalRotation(Quaternion::Euler(_startEuler + offset)); break;
        case Channel::Scale: transform->SetLocalScale(_startScale + offset); break;
        }
    }
    bool SupportsLoopType() const override { return false; }
    void Release() override { build = nullptr; }

private:
    TweenPath _path;
    Vector3 _startPosition, _startEuler, _startScale;
    Quaternion _startRotation;
};

// A duration that is negative or NaN fails the comparison and becomes 0. The ease is left Unset so
// that Eased looks up the default while the tween runs.
Tween Launch(std::shared_ptr<detail::TweenCore> core, float duration, Object* target) {
    TweenSystem* system = TweenSystem::Current();
    if (!system) return {};
    core->duration = duration > 0 ? duration : 0;
    core->ease = Ease::Unset;
    if (target) {
        core->target = target;
        // TweenSystem compares this address in KillTarget and IsTweening.
        core->targetKey = target;
    }
    // Passes a copy of the pointer, because the handle on the next line takes over the original.
    system->Add(core);
    return Tween(std::move(core));
}

// Callers name T explicitly, since it cannot be deduced from a lambda.
template <class T>
Tween Value(std::function<T()> getter, std::function<void(T)> setter, T end, float duration, Object* target) {
    if (!getter || !setter) return {};
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    return Launch(std::move(core), duration, target);
}

// The transform is also passed as the tween's target; the raw pointer in PathTween depends on
// that.
Tween Path(Transform* t, PathTween::Channel channel, float duration, bool snapping,
           std::function<TweenPath()> build) {
    if (!t) return {};
    auto core = std::make_shared<PathTween>();
    core->transform = t;
    core->channel = channel;
    core->snapping = snapping;
    core->build = std::move(build);
    return Launch(std::move(core), duration, t);
}

} // namespace

// With a null target no object's life bounds the tween, so whatever the functions capture must
// stay valid until it ends.
Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float d, Object* target) {
    return Value<float>(std::move(g), std::move(s), end, d, target);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float d,
                 Object* target) {
    return Value<Vector2>(std::move(g), std::move(s), end, d, target);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float d,
                 Object* target) {
    return Value<Vector3>(std::move(g), std::move(s), end, d, target);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float d, Object* target) {
    return Value<Color>(std::move(g), std::move(s), end, d, target);
}
Tween Tweens::To(std::function<Quaternion()> g, std::function<void(Quaternion)> s, Quaternion end, float d,
                 Object* target) {
    return Value<Quaternion>(std::move(g), std::move(s), end, d, target);
}

// The constant getter fixes the start value at the call. Having no target, the tween is reached by
// KillAll or its handle, not by Kill(target).
Tween Tweens::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    if (!onValue) return {};
    return Value<float>([from] { return from; }, std::move(onValue), to, duration, nullptr);
}

Tween Tweens::Move(Transform* t, Vector3 end, float d) {
    // Must be caught here: a null transform would otherwise launch a tween without a target whose
    // closures dereference null.
    if (!t) return {};
    return Value<Vector3>([t] { return t->Position(); }, [t](Vector3 v) { t->SetPosition(v); }, end, d, t);
}

Tween Tweens::LocalMove(Transform* t, Vector3 end, float d) {
    if (!t) return {};
    return Value<Vector3>([t] { return t->LocalPosition(); }, [t](Vector3 v) { t->SetLocalPosition(v); }, end,
                          d, t);
}

Tween Tweens::Scale(Transform* t, Vector3 end, float d) {
    if (!t) return {};
    return Value<Vector3>([t] { return t->LocalScale(); }, [t](Vector3 v) { t->SetLocalScale(v); }, end, d, t);
}

Tween Tweens::Scale(Transform* t, float end, float d) { return Scale(t, Vector3(end, end, end), d); }

// The angles become one quaternion, so full turns are lost: from 0, an end of 270 degrees about
// one axis turns 90 degrees the other way.
Tween Tweens::Rotate(Transform* t, Vector3 endEuler, float d) {
    if (!t) return {};
    return Value<Quaternion>([t] { return t->Rotation(); }, [t](Quaternion q) { t->SetRotation(q); },
                             Quaternion::Euler(endEuler), d, t);
}

Tween Tweens::LocalRotate(Transform* t, Vector3 endEuler, float d) {
    if (!t) return {};
    return Value<Quaternion>([t] { return t->LocalRotation(); }, [t](Quaternion q) { t->SetLocalRotation(q); },
                             Quaternion::Euler(endEuler), d, t);
}

Tween Tweens::LookAt(Transform* t, Vector3 worldPoint, float d, Vector3 up) {
    if (!t) return {};
    auto core = std::make_shared<ValueTween<Quaternion>>();
    core->getter = [t] { return t->Rotation(); };
    core->setter = [t](Quaternion q) { t->SetRotation(q); };
    // Uses the transform's position at start-up, so movement during a delay counts, while
    // worldPoint stays as given in the call. Closer than about 0.00001 units there is no usable
    // direction, and the current rotation becomes the end.
    core->endAtStart = [t, worldPoint, up] {
        Vector3 dir = worldPoint - t->Position();
        return dir.SqrMagnitude() > 1e-10f ? Quaternion::LookRotation(dir, up) : t->Rotation();
    };
    return Launch(std::move(core), d, t);
}

// The closure captures by value because it runs in Startup, after this call has returned.
Tween Tweens::PunchPosition(Transform* t, Vector3 punch, float d, int vibrato, float elasticity, bool snapping) {
    return Path(t, PathTween::Channel::Position, d, snapping,
                [=] { return TweenPath::Punch(punch, d, vibrato, elasticity); });
}

Tween Tweens::PunchRotation(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Path(t, PathTween::Channel::Rotation, d, false,
                [=] { return TweenPath::Punch(punch, d, vibrato, elasticity); });
}

Tween Tweens::PunchScale(Transform* t, Vector3 punch, float d, int vibrato, float elasticity) {
    return Path(t, PathTween::Channel::Scale, d, false,
                [=] { return TweenPath::Punch(punch, d, vibrato, elasticity); });
}

Tween Tweens::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut) {
    return ShakePosition(t, d, Vector3(strength, strength, strength), vibrato, randomness, snapping, fadeOut);
}

// The fixed false is ignoreZ, so the z strength applies too.
Tween Tweens::ShakePosition(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool snapping,
                            bool fadeOut) {
    return Path(t, PathTween::Channel::Position, d, snapping,
                [=] { return TweenPath::Shake(d, strength, vibrato, randomness, false, fadeOut); });
}

Tween Tweens::ShakeRotation(Transform* t, float d, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
    return Path(t, PathTween::Channel::Rotation, d, false,
                [=] { return TweenPath::Shake(d, strength, vibrato, randomness, false, fadeOut); });
}

// An empty function also yields 0, the id that KillDelayedCall ignores.
int Tweens::DelayedCall(float seconds, std::function<void()> fn, bool realTime, Object* link) {
    Engine* e = Engine::Current();
    if (!e || !fn) return 0;
    return e->GetScheduler().Delay(Ref<Object>(link), seconds, realTime, std::move(fn));
}

void Tweens::KillDelayedCall(int id) {
    if (Engine* e = Engine::Current(); e && id) e->GetScheduler().CancelDelay(id);
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillTarget(target, complete) : 0;
}

// The tweens are collected before the first kill, so those started by completion callbacks are
// neither killed nor counted.
int Tweens::KillAll(bool complete) {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->KillAll(complete) : 0;
}

bool Tweens::IsTweening(const Object* target) {
    TweenSystem* s = TweenSystem::Current();
    return s && s->IsTweening(target);
}

int Tweens::ActiveCount() {
    TweenSystem* s = TweenSystem::Current();
    return s ? s->ActiveCount() : 0;
}

Ease Tweens::DefaultEase() { return g_defaultEase; }
// Unset is replaced because Eased resolves it only once and would otherwise pass Unset on to
// Easing::Evaluate.
void Tweens::SetDefaultEase(Ease ease) { g_defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }

} // namespace platform
