/*
 * Turns one limb's physics callbacks into hits on the doll's controller and remembers which prop
 * colliders are still touching. Enter opens or refreshes a record and forwards the contact at
 * once; stay replays a contact that met a busy doll, or repeats a lasting cut; exit drops the
 * record. Particle hits go straight through without a record.
 */
#include "game/doll/RagdollPart.h"

#include "game/common/Const.h"
#include "game/doll/RagdollController.h"
#include "game/props/ItemController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

#include <algorithm>

using namespace platform;

REGISTER_COMPONENT(RagdollPart);

namespace {

// Floors, walls and the doll's own limbs are untagged: only props hurt.
bool FromProp(const Collision& other) {
    return other.collider && other.collider->CompareTag(Const::LayerObstacle);
}

} // namespace

// The pointer goes stale as soon as _touching grows or shrinks, so use it only within the
// callback.
RagdollPart::Touch* RagdollPart::Find(const Collider* collider) {
    for (Touch& t : _touching)
        if (t.collider.Get() == collider) return &t;
    return nullptr;
}

void RagdollPart::OnCollisionEnter(const Collision& other) {
    if (!FromProp(other)) return;
    controller = GetComponentInParent<RagdollController>();
    RagdollController* c = controller.Get();
    if (!c) return;
    Touch* touch = Find(other.collider);
    if (!touch) touch = &_touching.emplace_back(Touch{Ref<Collider>(other.collider)});
    // Busy with this same prop on another limb: one blow, not a second one waiting.
    const ItemController* prop =
        other.gameObject ? other.gameObject->GetComponentInParent<ItemController>() : nullptr;
    // Read before the contact is forwarded, because the intake sets the same latch and every first
    // hit would then look missed.
    touch->missed = c->IsCollision() && !(prop && prop == c->ItemInteract());
    touch->enterVelocity = other.relativeVelocity;
    c->OnRagdollCollision(&other, nullptr);
}

void RagdollPart::OnCollisionStay(const Collision& other) {
    Touch* touch = Find(other.collider);
    RagdollController* c = controller.Get();
    if (!touch || !c || c->IsCollision()) return;
    const ItemController* prop =
        other.gameObject ? other.gameObject->GetComponentInParent<ItemController>() : nullptr;
    // A hit taken in at 10.0 s lets a lasting cut land again from 10.5 s, counted from the doll's
    // last hit by anything.
    const bool cuts = prop && prop->TypeDestroy() == DestroyStatement::TouchDestroy &&
                      Time::TimeSinceStart() - c->LastHitTime() >= REHIT_INTERVAL;
    if (!touch->missed && !cuts) return;
    Collision late = other;
    // By now the bodies may have come to rest against each other, so the replay carries the
    // arrival speed instead.
    if (touch->missed) late.relativeVelocity = touch->enterVelocity;
    touch->missed = false;
    c->OnRagdollCollision(&late, nullptr);
}

void RagdollPart::OnCollisionExit(const Collision& other) {
    // Records whose collider has been destroyed go too, as they may get no exit of their own.
    _touching.erase(
        std::remove_if(_touching.begin(), _touching.end(),
                       [&](const Touch& t) { return !t.collider || t.collider.Get() == other.collider; }),
        _touching.end());
}

void RagdollPart::OnParticleCollision(GameObject* other) {
    controller = GetComponentInParent<RagdollController>();
    if (RagdollController* c = controller.Get()) c->OnRagdollCollision(nullptr, other);
}

void RagdollPart::VisitFields(FieldVisitor& v) { v("controller", controller); }
