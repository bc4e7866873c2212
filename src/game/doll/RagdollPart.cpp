/*
 * Turns one limb's physics callbacks into calls to the doll's controller. Solid contacts must
 * carry the obstacle tag; particle hits go on unfiltered, and the controller sorts out those
 * without a prop.
 */
#include "game/doll/RagdollPart.h"

#include "game/common/Const.h"
#include "game/doll/RagdollController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

using namespace platform;

REGISTER_COMPONENT(RagdollPart);

void RagdollPart::OnCollisionEnter(const Collision& other) {
    // Floors, walls and the doll's own limbs are untagged: only props hurt.
    if (!other.collider || !other.collider->CompareTag(Const::LayerObstacle)) return;
    controller = GetComponentInParent<RagdollController>();
    // Passed by address for this call; the controller takes speed and transform out before its
    // routine starts.
    if (RagdollController* c = controller.Get()) c->OnRagdollCollision(&other, nullptr);
}

void RagdollPart::OnParticleCollision(GameObject* other) {
    controller = GetComponentInParent<RagdollController>();
    if (RagdollController* c = controller.Get()) c->OnRagdollCollision(nullptr, other);
}

void RagdollPart::VisitFields(FieldVisitor& v) { v("controller", controller); }
