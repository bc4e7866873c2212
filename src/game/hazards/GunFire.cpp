/*
 * Compares game time with the next due time on every frame and, once that has passed, spawns a
 * pooled bullet at the muzzle, pushes it forward and kicks the gun's rotation.
 */
#include "game/hazards/GunFire.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kit/ObjectPool.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

using namespace platform;

REGISTER_COMPONENT(GunFire);

void GunFire::Update() {
    const float now = Time::TimeSinceStart();
    if (now > _timeNext) {
        Shoot();
        // Counted from this frame and not from the old due time, so a long frame delays later
        // shots instead of causing a burst: with an interval of 1, a shot at 1.02 makes the next
        // due after 2.02.
        _timeNext = now + _timeInterval;
    }
}

void GunFire::Shoot() {
    GameObject* prefab = _bullet.Get();
    Transform* muzzle = _initialPos.Get();
    if (prefab && muzzle) {
        GameObject* bullet = ObjectPool::Spawn(prefab, muzzle->Position(), muzzle->Rotation(), muzzle);
        bullet->SetActive(true);
        // A push for one physics step, so the muzzle speed follows the step (and slow motion).
        if (Rigidbody* rb = bullet->GetComponentInChildren<Rigidbody>())
            rb->AddForce(muzzle->Forward() * _speedBullet, ForceMode::Force);
    }
    Tweens::PunchRotation(GetTransform(), {0, 0, -1}, RECOIL_TIME, 10, 1).SetEase(Ease::OutBack);
}

void GunFire::VisitFields(FieldVisitor& v) {
    v("_bullet", _bullet);
    v("_timeInterval", _timeInterval);
    v("_initialPos", _initialPos);
    v("_speedBullet", _speedBullet);
}
