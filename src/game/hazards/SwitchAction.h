// A switch: a collider tagged "Obstacle" entering its trigger drops the body it holds (no longer
// kinematic, on every such entry) and plays its effect the first time. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Joint;
class ParticleSystem;
class Rigidbody;
} // namespace platform

class SwitchAction : public platform::Component {
public:
    void OnTriggerEnter(platform::Collider* other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    bool IsActivated() const { return _isActivated; }

private:
    platform::Ref<platform::Rigidbody> _rb;
    platform::Ref<platform::ParticleSystem> _activationVFX;
    bool _isActivated = false;
    platform::Ref<platform::Joint> _joint; // unused
    float _breakForce = 0;                 // unused
};
