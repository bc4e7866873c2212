// A gun that shoots a pooled bullet along its muzzle's forward direction every _timeInterval
// seconds of game time, the first on its first frame (slow motion thins the shots out in real
// time). Bullets become children of the muzzle, so the doll finds the gun's prop when one hits.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class GunFire : public platform::Component {
public:
    // The gun's kick: a punch of its rotation about z.
    static constexpr float RECOIL_TIME = 0.1f; // seconds of game time

    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    double TimeNext() const { return _timeNext; }

private:
    void Shoot();

    platform::Ref<platform::GameObject> _bullet;    // template
    float _timeInterval = 0;                        // seconds of game time between shots
    platform::Ref<platform::Transform> _initialPos; // muzzle point and direction
    float _speedBullet = 0;                         // force along the muzzle's forward, N, one step
    double _timeNext = 0;                           // game time of the next shot
};
