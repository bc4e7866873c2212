// Hinge about Axis through the anchor: free or within limits, optionally sprung toward an angle
// or turned by a motor. Main thread only; changes apply at the next step.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class HingeJoint : public Joint {
public:
    struct Limits {
        float min = 0;          // degrees from the start pose
        float max = 0;
        float bounciness = 0;
        template <class V>
        void Fields(V& v) { v("min", min); v("max", max); v("bounciness", bounciness); }
    };
    struct Spring {
        float spring = 0;       // N*m/rad
        float damper = 0;       // N*m*s/rad
        float targetPosition = 0; // degrees
        template <class V>
        void Fields(V& v) { v("spring", spring); v("damper", damper); v("targetPosition", targetPosition); }
    };
    struct Motor {
        float targetVelocity = 0; // degrees per second
        float force = 0;          // N*m
        template <class V>
        void Fields(V& v) { v("targetVelocity", targetVelocity); v("force", force); }
    };

    bool UseLimits() const { return _useLimits; }
    void SetUseLimits(bool use);
    Limits GetLimits() const { return _limits; }
    void SetLimits(Limits limits);
    bool UseSpring() const { return _useSpring; }
    void SetUseSpring(bool use);
    Spring GetSpring() const { return _spring; }
    void SetSpring(Spring spring);
    bool UseMotor() const { return _useMotor; }
    void SetUseMotor(bool use);
    Motor GetMotor() const { return _motor; }
    void SetMotor(Motor motor);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void Describe(JointDesc& desc) const override;

private:
    bool _useLimits = false;
    Limits _limits;
    bool _useSpring = false;
    Spring _spring;
    bool _useMotor = false;
    Motor _motor;
};

} // namespace platform
