/*
 * Describes a hinge as a six-axis joint with five axes locked and axis 3, the turn about x, left
 * free or limited. The setters store a value and call DrivesChanged, which runs Describe again on
 * a built joint or else queues a rebuild. Describe turns the stored limits and motor speed from
 * degrees into radians and adds the spring and motor when they are in use.
 */
#include "platform/physics/HingeJoint.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(HingeJoint);

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
}

void HingeJoint::SetUseLimits(bool use) { _useLimits = use; DrivesChanged(); }
void HingeJoint::SetLimits(Limits limits) { _limits = limits; DrivesChanged(); }
void HingeJoint::SetUseSpring(bool use) { _useSpring = use; DrivesChanged(); }
void HingeJoint::SetSpring(Spring spring) { _spring = spring; DrivesChanged(); }
void HingeJoint::SetUseMotor(bool use) { _useMotor = use; DrivesChanged(); }
void HingeJoint::SetMotor(Motor motor) { _motor = motor; DrivesChanged(); }

void HingeJoint::VisitFields(FieldVisitor& v) {
    Joint::VisitFields(v);
    v("_useLimits", _useLimits);
    v("_limits", _limits);
    v("_useSpring", _useSpring);
    v("_spring", _spring);
    v("_useMotor", _useMotor);
    v("_motor", _motor);
}

std::string HingeJoint::ValidateFields() const {
    if (_useLimits && _limits.min > _limits.max) return "_limits: min is above max";
    // Written as a negated test so that NaN, which fails every >= comparison, is refused too.
    if (!(_spring.spring >= 0 && _spring.damper >= 0)) return "_spring: expected spring and damper of zero or more";
    if (!(_motor.force >= 0)) return "_motor: expected a force of zero or more";
    return Joint::ValidateFields();
}

void HingeJoint::Describe(JointDesc& d) const {
    d.kind = JointDesc::Kind::SixDof;
    // Locks all six first, so that only axis 3 needs opening below. The drive and motor flags are
    // switched on here but never off, so d must arrive fresh.
    for (int i = 0; i < 6; ++i) d.lower[i] = d.upper[i] = 0;
    // Turning about the joint's x (the hinge axis) only.
    if (_useLimits) {
        d.lower[3] = _limits.min * kDegToRad;
        d.upper[3] = _limits.max * kDegToRad;
        d.bounce[3] = _limits.bounciness;
    } else {
        // A lower limit above the upper one stands for an axis that turns freely.
        d.lower[3] = 1;
        d.upper[3] = -1;
    }
    if (_useSpring && (_spring.spring > 0 || _spring.damper > 0)) {
        d.drive[3] = true;
        d.stiffness[3] = _spring.spring;
        d.damping[3] = _spring.damper;
        d.targetRotation = Quaternion::AngleAxis(_spring.targetPosition, Vector3::right());
    }
    if (_useMotor) {
        d.motor[3] = true;
        d.motorVelocity[3] = _motor.targetVelocity * kDegToRad;
        d.motorForce[3] = _motor.force;
    }
}

} // namespace platform
