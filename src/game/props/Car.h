// A car that drives along its forward direction every physics step and is put back at its start
// point once it has gone too far. With a draggable prop of its own it waits until the player
// first picks it, then drives for the rest of the level. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
class Transform;
} // namespace platform

class ItemController;

class Car : public platform::Component {
public:
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

    bool CanMove = true; // drives this physics step; follows the prop's IsSelected when there is one

private:
    void Move();

    float _speedCar = 0; // units per second along forward
    platform::Ref<platform::Rigidbody> _rb;
    platform::Ref<platform::Transform> _startTransform;
    float _distanceCar = 0;                        // farthest from the start point, units
    platform::Ref<ItemController> _itemController; // optional
};
