/*
 * Pushes a physics body forward step by step and teleports it back once it is out of range.
 */
#include "game/props/Car.h"

#include "game/props/ItemController.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;

REGISTER_COMPONENT(Car);

void Car::VisitFields(FieldVisitor& v) {
    v("_speedCar", _speedCar);
    v("_rb", _rb);
    v("_startTransform", _startTransform);
    v("_distanceCar", _distanceCar);
    v("_itemController", _itemController);
}

std::string Car::ValidateFields() const {
    if (!_rb) return "_rb: expected the car's body";
    if (!_startTransform) return "_startTransform: expected the start point";
    return {};
}

void Car::FixedUpdate() {
    // Overwrites CanMove on each step, so with a prop linked a value set from elsewhere does not
    // last.
    if (ItemController* prop = _itemController.Get()) CanMove = prop->IsSelected;
    if (CanMove) Move();
}

void Car::Move() {
    Rigidbody* rb = _rb.Get();
    if (!rb) return;
    // Speed times step gives the distance: 5 units per second over 0.02 seconds moves the car 0.1
    // units.
    rb->MovePosition(rb->Position() + GetTransform()->Forward() * (_speedCar * Time::FixedDeltaTime()));
    Transform* start = _startTransform.Get();
    // The limit itself is still allowed; only a greater distance sends the car back.
    if (start && Vector3::Distance(rb->Position(), start->Position()) > _distanceCar) {
        Debug::Log("greater");
        // A teleport drops the move queued above, so the car restarts from the start point.
        rb->SetPosition(start->Position());
    }
}
