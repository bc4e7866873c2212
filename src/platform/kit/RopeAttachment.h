// Ties one particle of a Rope to a point on a rigid body (pulling the body back when the rope
// is taut) or to a fixed transform. Clearing the body lets that end hang free. Lives on the
// rope's object or anywhere else; main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

class Rope;
class Transform;

class RopeAttachment : public Component {
public:
    Rope* GetRope() const;                          // the authored rope, else the one on this object
    void SetRope(Rope* rope, int particle);
    int Particle() const { return _particle; }      // index; -1 = the last particle
    Rigidbody* Body() const { return _body.Get(); }
    void SetBody(Rigidbody* body) { _body = body; } // null: the end hangs free (or on the anchor)
    Transform* Anchor() const { return _anchor.Get(); }
    void SetAnchor(Transform* anchor) { _anchor = anchor; }
    Vector3 LocalPoint() const { return _localPoint; } // in the body's (or anchor's) local space
    void SetLocalPoint(Vector3 p) { _localPoint = p; }
    // With a body: false holds the particle on the body without pulling the body.
    bool TwoWay() const { return _twoWay; }

    // World point the particle is held at; false when nothing holds it.
    bool HoldPoint(Vector3& out) const;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Rope> _rope;
    int _particle = 0;
    Ref<Rigidbody> _body;
    Ref<Transform> _anchor;
    Vector3 _localPoint;
    bool _twoWay = true;
};

} // namespace platform
