// A cannon that fires once, when a collider tagged "Obstacle" enters its trigger: it looses its
// brick wall and shoots one ball at the doll's position of that moment. The ball becomes a
// child of the barrel, so the doll finds the cannon's prop when the ball hits. Other colliders
// only leave a log line. In a level the wall must be complete before anything can reach the
// trigger (the wall builds one brick per frame). Main thread only.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CreateWall;

class CannonFire : public platform::Component {
public:
    // The barrel's recoil: a punch back along z.
    static constexpr float RECOIL_TIME = 0.5f; // seconds of game time

    void OnTriggerEnter(platform::Collider* other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    bool IsFired() const { return _isFired; }
    // The ball shot, while it exists.
    platform::GameObject* Ball() const { return _ball.Get(); }

private:
    void CanonVisual();

    platform::Ref<platform::GameObject> _cannonBullet;   // template, with a body on it or below
    float _force = 800;                                  // impulse on the ball, N*s
    platform::Ref<platform::Transform> _initialPosition; // muzzle
    platform::Ref<platform::Transform> _dollTransform;   // aim point
    platform::Ref<platform::Transform> _cannon;          // barrel: the ball's parent, recoils
    bool _isFired = false;
    platform::Ref<CreateWall> _wall;
    platform::AudioClipPtr _fireAttack;
    platform::Ref<platform::GameObject> _ball;
};
