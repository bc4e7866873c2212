/*
 * Passes a point list to the physics backend as a convex hull; SetPoints replaces the list and
 * reports the change through ShapeChanged.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

REGISTER_COMPONENT(MeshCollider);

void MeshCollider::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    ShapeChanged();
}

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    v("_points", _points);
}

std::string MeshCollider::ValidateFields() const {
    if (_points.size() < 4) return "_points: expected at least four points of a convex hull";
    // The box starts at the first point with no size, so points that all share y = 0 leave s.y at
    // 0 and are refused.
    Bounds b(_points[0], Vector3::zero());
    for (auto& p : _points) b.Encapsulate(p);
    Vector3 s = b.Size();
    if (!(s.x > 0 && s.y > 0 && s.z > 0)) return "_points: the points span no volume";
    return Collider::ValidateFields();
}

bool MeshCollider::DescribeShape(ShapeDesc& shape, Vector3 scale) const {
    if (_points.size() < 4) return false;
    shape.kind = ShapeDesc::Kind::ConvexHull;
    shape.points.clear();
    shape.points.reserve(_points.size());
    // The centre is added before scaling: x 1 with centre 1 and scale 2 gives 4.
    for (auto& p : _points) shape.points.push_back(Vector3::Scale(p + _center, scale));
    return true;
}

} // namespace platform
