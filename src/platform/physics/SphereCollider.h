// Sphere collision shape; the largest axis of the object's scale scales the radius.
// Main thread only.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    bool DescribeShape(ShapeDesc& shape, Vector3 scale) const override;

private:
    float _radius = 0.5f;
};

} // namespace platform
