// Convex hull of authored points (local space), for props whose shape no primitive fits.
// Only convex hulls are simulated; at least four points that span a volume. Main thread only.
#pragma once

#include "platform/physics/Collider.h"

#include <vector>

namespace platform {

class MeshCollider : public Collider {
public:
    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    bool DescribeShape(ShapeDesc& shape, Vector3 scale) const override;

private:
    std::vector<Vector3> _points;
};

} // namespace platform
