/*
 * Registers itself with a rope while enabled and tells it each step where its particle is held.
 * The rope asks for the point and applies any pull itself; nothing here moves a body.
 */
#include "platform/kit/RopeAttachment.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kit/Rope.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

REGISTER_COMPONENT(RopeAttachment);

void RopeAttachment::VisitFields(FieldVisitor& v) {
    v("_rope", _rope);
    v("_particle", _particle);
    v("_body", _body);
    v("_anchor", _anchor);
    v("_localPoint", _localPoint);
    v("_twoWay", _twoWay);
}

void RopeAttachment::OnEnable() {
    if (Rope* r = GetRope()) r->Attach(this);
}

void RopeAttachment::OnDisable() {
    if (Rope* r = GetRope()) r->Detach(this);
}

Rope* RopeAttachment::GetRope() const { return _rope ? _rope.Get() : GetComponent<Rope>(); }

void RopeAttachment::SetRope(Rope* rope, int particle) {
    // The old rope is looked up before the field changes, as GetRope depends on it.
    if (Rope* old = GetRope(); old && old != rope) old->Detach(this);
    _rope = rope;
    _particle = particle;
    if (rope) rope->Attach(this);
}

bool RopeAttachment::HoldPoint(Vector3& out) const {
    // An active body wins over the anchor. Its physics pose carries no scale, so the local point
    // is scaled first: (0, 1, 0) at scale 2 lies 2 units from the body.
    if (Rigidbody* b = _body.Get(); b && b->IsActiveAndEnabled()) {
        out = b->Position() + b->Rotation() * Vector3::Scale(_localPoint, b->GetTransform()->LossyScale());
        return true;
    }
    if (Transform* a = _anchor.Get()) {
        out = a->TransformPoint(_localPoint);
        return true;
    }
    return false;
}

} // namespace platform
