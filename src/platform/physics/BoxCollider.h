// Box collision shape around the object's centre. Main thread only.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 Size() const { return _size; }   // local units, before the object's scale
    void SetSize(Vector3 size);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    bool DescribeShape(ShapeDesc& shape, Vector3 scale) const override;

private:
    Vector3 _size{1, 1, 1};
};

} // namespace platform
