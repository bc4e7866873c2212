/*
 * Stores a capsule's radius, height and axis and turns them into a ShapeDesc scaled to the object.
 * Setters store the value as given and report it through ShapeChanged; the limits between the
 * fields are settled only in DescribeShape.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>
#include <cmath>

namespace platform {

REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float radius) {
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    _direction = direction;
    ShapeChanged();
}

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_radius", _radius);
    v("_height", _height);
    v("_direction", _direction);
}

std::string CapsuleCollider::ValidateFields() const {
    if (!(_radius > 0)) return "_radius: expected a radius above zero";
    if (!(_height >= 0)) return "_height: expected zero or more";
    int d = static_cast<int>(_direction);
    if (d < 0 || d > 2) return "_direction: expected 0 (x), 1 (y) or 2 (z)";
    return Collider::ValidateFields();
}

bool CapsuleCollider::DescribeShape(ShapeDesc& shape, Vector3 scale) const {
    // Keeps the index into scale valid even for a direction that did not pass ValidateFields.
    int axis = std::clamp(static_cast<int>(_direction), 0, 2);
    float along = std::fabs(scale[axis]);
    // The cross-section has to stay round, so the larger of the two sideways scales sets the
    // radius. For axis 1 the indices are 2 and 0.
    float across = std::max(std::fabs(scale[(axis + 1) % 3]), std::fabs(scale[(axis + 2) % 3]));
    shape.kind = ShapeDesc::Kind::Capsule;
    shape.axis = axis;
    shape.radius = _radius * across;
    // Radius 0.5 and height 2 at scale (3, 1, 1) give radius 1.5 and height 3: the caps meet and
    // the shape is a sphere.
    shape.height = std::max(_height * along, 2 * shape.radius);
    shape.position = Vector3::Scale(_center, scale);
    return shape.radius > 0;
}

} // namespace platform
