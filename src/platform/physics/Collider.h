// Base of the collision shapes a GameObject carries. Part of the nearest Rigidbody on the object
// or its ancestors, else a static collider. Main thread only; shape changes take effect at the
// next physics step or query.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsSlots.h"

#include <string>

namespace platform {

class Rigidbody;
struct ShapeDesc;

class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    Vector3 Center() const { return _center; }        // in the object's local space
    void SetCenter(Vector3 center);
    float Friction() const { return _friction; }
    void SetFriction(float friction);
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float bounciness);

    // The body this collider moves with; null for a static collider or before the first step.
    Rigidbody* AttachedRigidbody() const;
    // World box around the shape (empty box at the object when not in the world).
    Bounds GetBounds() const;
    // Point of the shape nearest to `position`; `position` itself when it is inside.
    Vector3 ClosestPoint(Vector3 position) const;

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;

    void OnEnable() override;
    void OnDisable() override;

    // Fills the shape in the object's own frame (centre applied), scaled by `scale`; false if
    // the shape cannot be built.
    virtual bool DescribeShape(ShapeDesc& shape, Vector3 scale) const = 0;

protected:
    // Call when a field that shapes the collider changed at run time.
    void ShapeChanged();

    Vector3 _center;

public:
    // The world the collider is in and its slot there; null and default while it is in none.
    PhysicsWorld* World() const { return _world; }
    ColliderId PhysicsId() const { return _id; }
    // The world went first (engine teardown): drop the link without calling it.
    void ForgetWorld(PhysicsKey) { _world = nullptr, _id = {}; }

private:
    bool _isTrigger = false;
    float _friction = 0.6f;
    float _bounciness = 0;

    PhysicsWorld* _world = nullptr;
    ColliderId _id;                       // run-time state lives in the world's slot
};

} // namespace platform
