/*
 * Answers a particle hit with a blast: the drum stops being draggable, nearby colliders are
 * gathered and their bodies pushed, and a doll found among them is killed through its controller.
 * The doll reference is kept between blasts, so a later one reaches the same doll without finding
 * it again.
 */
#include "game/hazards/GasDrumAction.h"

#include "game/common/Const.h"
#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/props/ItemController.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

#include <string>
#include <vector>

using namespace platform;

REGISTER_COMPONENT(GasDrumAction);

void GasDrumAction::OnParticleCollision(GameObject* other) {
    Debug::Log("Gas drum hit by particles of " + (other ? other->Name() : std::string()));
    ExplosionDamage();
}

void GasDrumAction::ExplosionDamage() {
    ItemController* item = _itemController.Get();
    if (!item) return;
    item->_canDrag = false;
    item->DeleteLine();

    const Vector3 centre = GetTransform()->Position();
    std::vector<Collider*> near =
        Physics::OverlapSphere(centre, RADIUS, LayerMask::GetMask({Const::LayerDoll, Const::LayerObstacle}));
    Debug::Log("HandleDestroyExplosive" + std::to_string(near.size()));
    GamePlayController* gameplay = GamePlayController::Instance();
    // Without a manager or a clip the blast goes on silently.
    if (GameManager* manager = gameplay ? gameplay->GameManger() : nullptr)
        if (manager->FXdata().ExplosionAudio)
            SoundAndVibration::Instance()->PlaySound(manager->FXdata().ExplosionAudio, 1, 0);

    for (Collider* collider : near) {
        // Any limb leads to the controller above it; the search stops once one is found.
        if (!_rdController) _rdController = collider->GetComponentInParent<RagdollController>();
        // The drum itself and the doll's limbs fly like everything else on those layers.
        if (Rigidbody* rb = collider->GetComponentInParent<Rigidbody>())
            rb->AddExplosionForce(STRENGTH, centre, RADIUS, UPWARDS_MODIFIER, ForceMode::Impulse);
    }
    // Comes after the pushes, so the limbs already have their impulse when the kill starts.
    // Passing this records the drum as the killer.
    if (RagdollController* doll = _rdController.Get())
        doll->TakeDame(item->TypeDestroy(), item->GetTransform(), this);
}

void GasDrumAction::VisitFields(FieldVisitor& v) {
    v("_itemController", _itemController);
}

// Without this reference ExplosionDamage returns before doing anything.
std::string GasDrumAction::ValidateFields() const {
    return _itemController ? std::string() : "_itemController: the drum's own ItemController is required";
}
