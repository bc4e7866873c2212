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

namespace {
// Frame times add up with rounding: a frame this close to the next shot's time is not after it.
constexpr double SAME_TIME = 1e-6;
} // namespace

void GunFire::Update() {
    // In double precision and with a margin: in single precision, a frame that lands on the
    // shot's time reads as after it or not depending on how long the game has run, so a level
    // shot otherwise when played after others than alone.
    const double now = Time::TimeAsDouble();
    if (now > _timeNext + SAME_TIME) {
        Shoot();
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
