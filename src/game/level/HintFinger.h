// The hint's ghost finger, on the gameplay HUD: a finger sprite that presses on the object a
// level's plan moves first and drags it to where it goes, again and again, until the player
// touches the world. Both ends are followed on screen every frame, since the camera and the
// prop may move. Runs in real time, so slow motion does not stall it. Main thread only.
//
// One loop of LOOP_SECONDS:
// | seconds     | finger                                   |
// |-------------|------------------------------------------|
// | 0 - 0.25    | fades in on the object and presses down  |
// | 0.25 - 1.25 | drags to the target, easing in and out   |
// | 1.25 - 1.55 | holds on the target                      |
// | 1.55 - 1.8  | lifts and fades out                      |
// | 1.8 - 2     | hidden                                   |
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {
class Camera;
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
struct Finger;
} // namespace platform

class HintFinger : public platform::Component {
public:
    static constexpr float LOOP_SECONDS = 2;

    // Where the finger presses: a point fixed on a part of the object (`on`, in its local
    // space), or with no part the middle of what the object draws moved by `local` (world units).
    struct Press {
        platform::Ref<platform::Transform> on;
        platform::Vector3 local;
    };

    // Loops from `press` on `object` to the middle of `target` or, with no target, to the world
    // `point`, seen through `camera`. Restarts from the beginning when already playing.
    void Play(platform::Camera* camera, platform::GameObject* object, Press press,
              platform::GameObject* target, platform::Vector3 point);
    void Stop();
    bool Playing() const { return _playing; }
    // Where the drag starts and ends on screen now, pixels, the end cut to the screen's edge
    // when it lies past it; false when an end is gone or behind the camera (the finger is hidden
    // then).
    bool ScreenEnds(platform::Vector2& from, platform::Vector2& to) const;
    // The middle of what the object draws (its meshes; its origin when it draws none).
    static platform::Vector3 Middle(platform::GameObject* object);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void OnFingerDown(const platform::Finger& finger);
    void Place(float t);

    platform::Ref<platform::RectTransform> _hand;    // child; its pivot is the fingertip
    platform::Ref<platform::CanvasGroup> _handGroup; // fades the finger and its ring together
    platform::Ref<platform::Graphic> _ring;          // under the fingertip while it presses
    platform::Ref<platform::Camera> _camera;
    platform::Ref<platform::GameObject> _object;
    Press _press;
    platform::Ref<platform::GameObject> _target;
    platform::Vector3 _point;
    bool _playing = false;
    float _time = 0; // real seconds since Play
};
