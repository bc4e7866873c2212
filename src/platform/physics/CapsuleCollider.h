// Capsule collision shape: a cylinder with half-sphere caps along one local axis. Height is end
// to end, caps included, and never less than the diameter. Main thread only.
#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
public:
    enum class Direction : int { X = 0, Y = 1, Z = 2 };

    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    bool DescribeShape(ShapeDesc& shape, Vector3 scale) const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    Direction _direction = Direction::Y;
};

} // namespace platform
