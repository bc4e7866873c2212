/*
 * Stores a box size and turns it, with the centre and the object's scale, into the half extents
 * and position of a ShapeDesc.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

#include <cmath>

namespace platform {

REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_size", _size);
}

std::string BoxCollider::ValidateFields() const {
    // Written as a negated test so that a NaN side is rejected too.
    if (!(_size.x > 0 && _size.y > 0 && _size.z > 0)) return "_size: expected every side above zero";
    return Collider::ValidateFields();
}

bool BoxCollider::DescribeShape(ShapeDesc& shape, Vector3 scale) const {
    Vector3 s = Vector3::Scale(_size, scale);
    shape.kind = ShapeDesc::Kind::Box;
    // A mirrored object has a negative scale, but extents must stay positive: size 2 at scale -3
    // gives 3. The position below keeps the sign, so the centre is mirrored.
    shape.halfExtents = {std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
    shape.position = Vector3::Scale(_center, scale);
    return shape.halfExtents.x > 0 && shape.halfExtents.y > 0 && shape.halfExtents.z > 0;
}

} // namespace platform
