// One brick of a wall: notes obstacles that reach it and changes nothing. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
} // namespace platform

class BrickBehavior : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider* other) override;
    void OnCollisionEnter(const platform::Collision& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::Rigidbody> _rb; // unused
};
