/*
 * Supplies a sphere shape scaled with its object, and calls ShapeChanged when the radius is set.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_radius", _radius);
}

std::string SphereCollider::ValidateFields() const {
    if (!(_radius > 0)) return "_radius: expected a radius above zero";
    return Collider::ValidateFields();
}

bool SphereCollider::DescribeShape(ShapeDesc& shape, Vector3 scale) const {
    // Scale (1, -3, 2) gives k = 3, so radius 0.5 becomes 1.5; fabs keeps mirrored objects
    // positive. The centre instead scales by each axis, sign included.
    float k = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    shape.kind = ShapeDesc::Kind::Sphere;
    shape.radius = _radius * k;
    shape.position = Vector3::Scale(_center, scale);
    // A zero scale on all axes leaves no sphere to describe.
    return shape.radius > 0;
}

} // namespace platform
