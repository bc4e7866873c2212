/*
 * Filters trigger entries by tag, releases the held body, then lets a flag decide whether the
 * effect plays.
 */
#include "game/hazards/SwitchAction.h"

#include "game/common/Const.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(SwitchAction);

void SwitchAction::OnTriggerEnter(Collider* other) {
    Debug::Log("Sphere");
    // The layer constant serves as a tag name here; the collider's layer is not looked at.
    if (!other || !other->CompareTag(Const::LayerObstacle)) return;
    // Ahead of the flag test, so a body made kinematic again is released by the next entry.
    if (Rigidbody* rb = _rb.Get()) rb->SetKinematic(false);
    if (_isActivated) return;
    _isActivated = true;
    if (ParticleSystem* fx = _activationVFX.Get()) fx->Play();
}

void SwitchAction::VisitFields(FieldVisitor& v) {
    v("_rb", _rb);
    v("_activationVFX", _activationVFX);
    v("_joint", _joint);
    v("_breakForce", _breakForce);
}
