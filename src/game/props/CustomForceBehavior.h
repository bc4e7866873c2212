// The bumper: a doll limb that starts touching it is thrown away from the bumper's centre through
// the contact point, bent sideways by an authored torque direction, as a change of velocity.
// Main thread only; acts in the contact callbacks after a physics step.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace platform {
class ParticleSystem;
} // namespace platform

class CustomForceBehavior : public platform::Component {
public:
    struct AdditionalForwardForceData {
        float PushForce = 10;     // change of velocity given to the limb, units per second
        platform::Vector3 Torque; // local direction that bends the push; zero: straight away
        platform::Vector3 Force;  // kept for the authored data; nothing reads it

        template <class V> void Fields(V& v) {
            v("PushForce", PushForce);
            v("Torque", Torque);
            v("Force", Force);
        }
    };

    AdditionalForwardForceData GetAdditionalForces() const { return _additionForce; }

    void OnCollisionEnter(const platform::Collision& collision) override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    AdditionalForwardForceData _additionForce;
    platform::Ref<platform::ParticleSystem> _onCollisionFx; // optional
};
