/*
 * Destroys the projectile's own object on a solid contact, whatever it hit; entering a trigger
 * just logs a line.
 */
#include "game/hazards/BulletControl.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

using namespace platform;

REGISTER_COMPONENT(BulletControl);

void BulletControl::OnCollisionEnter(const Collision&) {
    Destroy(GetGameObject());
}

void BulletControl::OnTriggerEnter(Collider*) {
    Debug::Log("BulletEnter");
}
