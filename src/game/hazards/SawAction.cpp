/*
 * Spins one transform and shuttles another between two ends, both once per physics step. _isMoveA
 * carries the direction from step to step and flips when the blade comes near an end.
 */
#include "game/hazards/SawAction.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(SawAction);

void SawAction::FixedUpdate() {
    RotateAround();
    MoveAtoB();
}

void SawAction::RotateAround() {
    if (Transform* t = _rotateTarget.Get()) t->Rotate({0, _speedRotate * Time::DeltaTime(), 0});
}

void SawAction::MoveAtoB() {
    Transform* blade = _sawBlade.Get();
    Transform* a = _transformA.Get();
    Transform* b = _transformB.Get();
    // Without the blade or either end nothing travels, though the spin goes on.
    if (!blade || !a || !b) return;
    // Near both ends at once: the B test comes last and wins, heading for A.
    if (Vector3::Distance(blade->Position(), a->Position()) < TURN_DISTANCE) _isMoveA = false;
    if (Vector3::Distance(blade->Position(), b->Position()) < TURN_DISTANCE) _isMoveA = true;
    // The ends are read anew each step, so moving them redirects the blade.
    const Vector3 target = _isMoveA ? a->Position() : b->Position();
    blade->SetPosition(
        Vector3::MoveTowards(GetTransform()->Position(), target, _speedMove * Time::DeltaTime()));
}

// _isMoveA is not visited; it starts out true from its initializer.
void SawAction::VisitFields(FieldVisitor& v) {
    v("_speedRotate", _speedRotate);
    v("_transformA", _transformA);
    v("_transformB", _transformB);
    v("_sawBlade", _sawBlade);
    v("_rotateTarget", _rotateTarget);
    v("_speedMove", _speedMove);
    v("_rb", _rb);
}
