// A saw blade that spins and runs back and forth between two ends, turning within 1 unit of
// each (heading for A first). The blade is set one step from this component's own position, so
// the component belongs on the blade itself. Every frame, game time. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Rigidbody;
} // namespace platform

class SawAction : public platform::Component {
public:
    static constexpr float TURN_DISTANCE = 1; // world units from an end

    // At each physics step: the blade is a body the saw moves, so it meets the doll alike at
    // any frame rate.
    void FixedUpdate() override;
    void VisitFields(platform::FieldVisitor& v) override;

    bool IsMoveA() const { return _isMoveA; }

private:
    void RotateAround();
    void MoveAtoB();

    float _speedRotate = 0; // degrees per second
    platform::Ref<platform::Transform> _transformA;
    platform::Ref<platform::Transform> _transformB;
    platform::Ref<platform::Transform> _sawBlade;
    platform::Ref<platform::Transform> _rotateTarget; // spins about its own y
    float _speedMove = 0;                             // world units per second
    bool _isMoveA = true;
    platform::Ref<platform::Rigidbody> _rb; // unused
};
