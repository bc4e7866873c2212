/*
 * Watches the first rope at each physics step and, once it snaps, frees the hip and cuts the ropes
 * before the doll takes its damage.
 */
#include "game/props/RopeController.h"

#include "game/doll/RagdollController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Input.h"
#include "platform/kit/Rope.h"
#include "platform/kit/RopeAttachment.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(RopeController);

void RopeController::VisitFields(FieldVisitor& v) {
    v("_ropes", _ropes);
    v("_ropesSpilt", _ropesSpilt);
    v("_indexSplit", _indexSplit);
    v("_isSplited", _isSplited);
    v("_dogDollController", _dogDollController);
    v("_limitBreak", _limitBreak);
    v("_hipConnectRope", _hipConnectRope);
}

void RopeController::FixedUpdate() {
    if (_isSplited) return;
    Rope* first = _ropes.empty() ? nullptr : _ropes.front().Get();
    // The comparison is strict: with a limit of 5, a length of 5 holds and 5.01 snaps. With no
    // first rope, only the key can snap it.
    if (Input::GetKeyDown(KeyCode::Space) || (first && first->CurrentLength() > _limitBreak)) {
        _isSplited = true;
        DollBreak();
    }
}

void RopeController::DollBreak() {
    SplitRope();
    if (RagdollController* doll = _dogDollController.Get())
        doll->TakeDame(DestroyStatement::TouchDestroy, nullptr, this);
}

void RopeController::SplitRope() {
    for (auto& connection : _hipConnectRope)
        if (RopeAttachment* a = connection.Get()) a->SetBody(nullptr);
    // Whole-number halving: a rope of 9 particles is cut at 4. The pieces gather in one list,
    // removed after the last cut.
    for (auto& r : _ropes)
        if (Rope* rope = r.Get()) rope->Split(rope->ParticleCount() / 2, _ropesSpilt);
    _isSplited = true;
    for (auto& piece : _ropesSpilt)
        if (Rope* rope = piece.Get()) Destroy(rope);
}
