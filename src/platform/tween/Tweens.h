// Starting tweens: generic getter/setter tweens, transform helpers, punches and shakes, and the
// scheduler's delayed calls (shortcuts for UI widgets, cameras, materials and sounds live beside
// them: UiTweens, RenderTweens, AudioTweens). Every tween starts at once (after its
// delay) with the default ease OutQuad, game time, one loop; chain settings on the returned
// handle. Tweens on an object die silently with it. Main thread only; without a running
// engine these return inert handles.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

#include <functional>

namespace platform {

class Object;
class Transform;

class Tweens {
public:
    // From the current value (read when the delay is over) to `end` over `duration` seconds.
    // With a `target`, the tween is that object's: it dies with it and Kill(target) ends it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, Object* target = nullptr);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration, Object* target = nullptr);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration, Object* target = nullptr);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration, Object* target = nullptr);
    // Rotations take the shorter way round.
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion end, float duration, Object* target = nullptr);
    // A value that exists only in the callback.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

    // Transforms (the tween's target is the transform).
    static Tween Move(Transform* t, Vector3 end, float duration);
    static Tween LocalMove(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, Vector3 end, float duration);
    static Tween Scale(Transform* t, float end, float duration);
    static Tween Rotate(Transform* t, Vector3 endEuler, float duration);
    static Tween LocalRotate(Transform* t, Vector3 endEuler, float duration);
    // Turns the transform's forward toward a world point (read when the delay is over).
    static Tween LookAt(Transform* t, Vector3 worldPoint, float duration, Vector3 up = Vector3::up());

    // Punches swing the local value by `punch` and back to exactly where it was; shakes jump
    // around it and return. Their segments keep their own eases (OutQuad, Linear) whatever
    // SetEase says. Strengths are world units for positions, degrees for rotations.
    static Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1, bool snapping = false);
    static Tween PunchRotation(Transform* t, Vector3 punchEuler, float duration, int vibrato = 10,
                               float elasticity = 1);
    static Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
    static Tween ShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool snapping = false, bool fadeOut = true);
    static Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                               float randomness = 90, bool fadeOut = true);

    // The scheduler's delayed call: `fn` after `seconds`, counted in real time unless realTime
    // is false; it never runs once `link` (if given) is destroyed or deactivated. Returns an id
    // for KillDelayedCall; 0 without an engine.
    static int DelayedCall(float seconds, std::function<void()> fn, bool realTime = true, Object* link = nullptr);
    static void KillDelayedCall(int id);

    // Kills the tweens whose target is `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int ActiveCount();

    // Ease of new tweens and of tweens left at Ease::Unset.
    static Ease DefaultEase();
    static void SetDefaultEase(Ease ease);
};

} // namespace platform
