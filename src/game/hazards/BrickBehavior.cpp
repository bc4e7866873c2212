/*
 * Logs obstacles that enter the brick's trigger or hit it, and leaves the rigidbody alone;
 * CannonFire is what releases a wall's bricks.
 */
#include "game/hazards/BrickBehavior.h"

#include "game/common/Const.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(BrickBehavior);

void BrickBehavior::OnTriggerEnter(Collider* other) {
    if (other && other->CompareTag(Const::LayerObstacle)) Debug::Log("Set Kinematic = 0");
}

void BrickBehavior::OnCollisionEnter(const Collision& other) {
    // Tests the tag of the game object, whereas the trigger callback tests the collider it was
    // given.
    if (other.gameObject && other.gameObject->CompareTag(Const::LayerObstacle))
        Debug::Log("Set Kinematic = 0 on contact");
}

void BrickBehavior::VisitFields(FieldVisitor& v) {
    v("_rb", _rb);
}
