/*
 * Fires a cannon once, when an obstacle enters its trigger. The shot frees the wall's bricks,
 * spawns a ball at the muzzle, pushes it towards the doll and makes the barrel recoil. _isFired
 * then shuts the trigger.
 */
#include "game/hazards/CannonFire.h"

#include "game/common/Const.h"
#include "game/hazards/CreateWall.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tweens.h"

using namespace platform;

REGISTER_COMPONENT(CannonFire);

void CannonFire::OnTriggerEnter(Collider* other) {
    if (_isFired) return;
    Debug::Log("Cannon Fire Trigger");
    // Tested before _isFired is set, so other colliders do not use up the shot.
    if (!other || !other->CompareTag(Const::LayerObstacle)) return;

    // Bricks turn dynamic before the ball exists, so it meets a wall that can give way.
    if (CreateWall* wall = _wall.Get())
        for (auto& brick : wall->_brickObjs)
            if (Rigidbody* rb = brick.Get()) rb->SetKinematic(false);

    GameObject* prefab = _cannonBullet.Get();
    Transform* muzzle = _initialPosition.Get();
    if (prefab && muzzle) {
        GameObject* ball = Instantiate(prefab, muzzle->Position(), Quaternion::identity());
        if (Transform* barrel = _cannon.Get()) ball->GetTransform()->SetParent(barrel, true);
        _ball = ball;
        Vector3 aim;
        if (Transform* doll = _dollTransform.Get()) {
            Vector3 d = doll->Position() - ball->GetTransform()->Position();
            // A ball spawned right on the doll gets no direction and so no impulse.
            aim = d.Magnitude() > 1e-5f ? d.Normalized() : Vector3::zero();
        }
        if (_fireAttack) SoundAndVibration::Instance()->PlaySound(_fireAttack, 1, 0);
        if (Rigidbody* rb = ball->GetComponentInChildren<Rigidbody>())
            rb->AddForce(aim * _force, ForceMode::Impulse);
        else
            Debug::LogError("Cannon ball " + prefab->Name() + " has no Rigidbody");
        Debug::Log("Fire Canon");
    }
    CanonVisual();
    // Set even when the prefab or muzzle is empty: the bricks are free by then, and nothing here
    // resets it.
    _isFired = true;
}

void CannonFire::CanonVisual() {
    if (Transform* barrel = _cannon.Get())
        Tweens::PunchPosition(barrel, {0, 0, -1}, RECOIL_TIME, 10, 1).SetEase(Ease::OutBack);
}

void CannonFire::VisitFields(FieldVisitor& v) {
    v("_cannonBullet", _cannonBullet);
    v("_force", _force);
    v("_initialPosition", _initialPosition);
    v("_dollTransform", _dollTransform);
    v("_cannon", _cannon);
    v("_wall", _wall);
    v("_fireAttack", _fireAttack);
}
