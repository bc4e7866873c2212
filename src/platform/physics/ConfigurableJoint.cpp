/*
 * Translates joint settings, given in degrees and as separate fields for each axis, into the
 * six-axis arrays of a JointDesc. Setters store a field and signal the change; Describe then reads
 * all fields afresh and writes the ranges, bounces, drives and targets. In each array, slots 0 to
 * 2 are movement along x, y and z, and slots 3 to 5 are rotation about them, in radians. The
 * Motion and Drive helpers each fill one slot, so every axis follows the same rules.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(ConfigurableJoint);

namespace {
constexpr float kDegToRad = 0.017453292519943295f;
// The library's middle angular axis cannot turn past a right angle either way.
constexpr float kMiddleAxisMax = 1.5707963f - 0.01f;

// Writes the allowed range of one axis. Lower and upper matter only for Limited; Locked pins both
// ends to 0.
void Motion(JointDesc& d, int axis, ConfigurableJointMotion m, float lower, float upper) {
    switch (m) {
    case ConfigurableJointMotion::Locked: d.lower[axis] = d.upper[axis] = 0; break;
    case ConfigurableJointMotion::Limited: d.lower[axis] = lower; d.upper[axis] = upper; break;
    // A range with its lower end above its upper one cannot come from valid limits, so it marks
    // the axis as unlimited.
    case ConfigurableJointMotion::Free: d.lower[axis] = 1; d.upper[axis] = -1; break;
    }
}

// Switches a drive on only if it may use force and has a spring or a damper to use it with. Spring
// 0, damper 5 and a positive force give a pure damper. When off, both gains are set to 0 so that
// no stale values stay in d.
void Drive(JointDesc& d, int axis, const JointDrive& drive) {
    bool on = drive.maximumForce > 0 && (drive.positionSpring > 0 || drive.positionDamper > 0);
    d.drive[axis] = on;
    d.stiffness[axis] = on ? drive.positionSpring : 0;
    d.damping[axis] = on ? drive.positionDamper : 0;
}
} // namespace

// Describe does not write this axis into the JointDesc, so the change is signalled through
// AxesChanged instead of DrivesChanged.
void ConfigurableJoint::SetSecondaryAxis(Vector3 axis) {
    _secondaryAxis = axis;
    AxesChanged();
}

// The setters from here on signal motions, limits and targets through DrivesChanged as well, since
// Describe writes all of these. They do not check their values; the range checks are in
// ValidateFields.
void ConfigurableJoint::SetXMotion(ConfigurableJointMotion m) { _xMotion = m; DrivesChanged(); }
void ConfigurableJoint::SetYMotion(ConfigurableJointMotion m) { _yMotion = m; DrivesChanged(); }
void ConfigurableJoint::SetZMotion(ConfigurableJointMotion m) { _zMotion = m; DrivesChanged(); }
void ConfigurableJoint::SetAngularXMotion(ConfigurableJointMotion m) { _angularXMotion = m; DrivesChanged(); }
void ConfigurableJoint::SetAngularYMotion(ConfigurableJointMotion m) { _angularYMotion = m; DrivesChanged(); }
void ConfigurableJoint::SetAngularZMotion(ConfigurableJointMotion m) { _angularZMotion = m; DrivesChanged(); }
void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) { _linearLimit = l; DrivesChanged(); }
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) { _lowAngularXLimit = l; DrivesChanged(); }
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) { _highAngularXLimit = l; DrivesChanged(); }
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) { _angularYLimit = l; DrivesChanged(); }
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) { _angularZLimit = l; DrivesChanged(); }
void ConfigurableJoint::SetXDrive(JointDrive d) { _xDrive = d; DrivesChanged(); }
void ConfigurableJoint::SetYDrive(JointDrive d) { _yDrive = d; DrivesChanged(); }
void ConfigurableJoint::SetZDrive(JointDrive d) { _zDrive = d; DrivesChanged(); }
void ConfigurableJoint::SetAngularXDrive(JointDrive d) { _angularXDrive = d; DrivesChanged(); }
void ConfigurableJoint::SetAngularYZDrive(JointDrive d) { _angularYZDrive = d; DrivesChanged(); }
void ConfigurableJoint::SetSlerpDrive(JointDrive d) { _slerpDrive = d; DrivesChanged(); }
void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode mode) { _rotationDriveMode = mode; DrivesChanged(); }
void ConfigurableJoint::SetTargetPosition(Vector3 p) { _targetPosition = p; DrivesChanged(); }
// Describe copies the rotation as it stands, so it is brought to unit length here.
void ConfigurableJoint::SetTargetRotation(Quaternion q) { _targetRotation = q.Normalized(); DrivesChanged(); }

void ConfigurableJoint::VisitFields(FieldVisitor& v) {
    Joint::VisitFields(v);
    // ValidateFields repeats these names in its messages, so a renamed field has to be changed in
    // both places.
    v("_secondaryAxis", _secondaryAxis);
    v("_xMotion", _xMotion);
    v("_yMotion", _yMotion);
    v("_zMotion", _zMotion);
    v("_angularXMotion", _angularXMotion);
    v("_angularYMotion", _angularYMotion);
    v("_angularZMotion", _angularZMotion);
    v("_linearLimit", _linearLimit);
    v("_lowAngularXLimit", _lowAngularXLimit);
    v("_highAngularXLimit", _highAngularXLimit);
    v("_angularYLimit", _angularYLimit);
    v("_angularZLimit", _angularZLimit);
    v("_xDrive", _xDrive);
    v("_yDrive", _yDrive);
    v("_zDrive", _zDrive);
    v("_angularXDrive", _angularXDrive);
    v("_angularYZDrive", _angularYZDrive);
    v("_slerpDrive", _slerpDrive);
    v("_rotationDriveMode", _rotationDriveMode);
    v("_targetPosition", _targetPosition);
    v("_targetRotation", _targetRotation);
}

std::string ConfigurableJoint::ValidateFields() const {
    // An enum field can hold a number outside its named values. Motion's switch would match no
    // case for it and leave that axis of the description unset.
    auto motionOk = [](ConfigurableJointMotion m) {
        int i = static_cast<int>(m);
        return i >= 0 && i <= 2;
    };
    const std::pair<const char*, ConfigurableJointMotion> motions[] = {
        {"_xMotion", _xMotion},               {"_yMotion", _yMotion},
        {"_zMotion", _zMotion},               {"_angularXMotion", _angularXMotion},
        {"_angularYMotion", _angularYMotion}, {"_angularZMotion", _angularZMotion}};
    for (auto& [name, m] : motions)
        if (!motionOk(m)) return std::string(name) + ": expected 0 (locked), 1 (limited) or 2 (free)";
    // The negated form also rejects NaN, which fails every ordered comparison.
    if (!(_linearLimit.limit >= 0)) return "_linearLimit: expected a distance of zero or more";
    // Equal limits are allowed and hold the axis at that one angle.
    if (_lowAngularXLimit.limit > _highAngularXLimit.limit)
        return "_lowAngularXLimit: the low limit is above the high limit";
    // One number stands for both directions, so 180 already covers the full turn.
    if (!(_angularYLimit.limit >= 0 && _angularYLimit.limit <= 180)) return "_angularYLimit: expected 0 to 180 degrees";
    if (!(_angularZLimit.limit >= 0 && _angularZLimit.limit <= 180)) return "_angularZLimit: expected 0 to 180 degrees";
    if (!(_secondaryAxis.SqrMagnitude() > 0)) return "_secondaryAxis: expected a direction, not zero";
    return Joint::ValidateFields();
}

void ConfigurableJoint::Describe(JointDesc& d) const {
    d.kind = JointDesc::Kind::SixDof;
    // All three linear axes share this distance but are limited separately, so the reachable space
    // is a box: a limit of 2 allows (2, 2, 2), about 3.46 from the centre.
    const float l = _linearLimit.limit;
    Motion(d, 0, _xMotion, -l, l);
    Motion(d, 1, _yMotion, -l, l);
    Motion(d, 2, _zMotion, -l, l);
    for (int i = 0; i < 3; ++i) d.bounce[i] = _linearLimit.bounciness;
    // The only axis with separate ends, so its range need not be symmetric: -20 and 60 degrees
    // become about -0.349 and 1.047 radians.
    Motion(d, 3, _angularXMotion, _lowAngularXLimit.limit * kDegToRad, _highAngularXLimit.limit * kDegToRad);
    // ValidateFields accepts up to 180 degrees, so the cut to what this axis can do is made here:
    // 120 degrees is 2.094 radians and becomes about 1.561.
    const float y = std::min(_angularYLimit.limit * kDegToRad, kMiddleAxisMax);
    Motion(d, 4, _angularYMotion, -y, y);
    const float z = _angularZLimit.limit * kDegToRad;
    Motion(d, 5, _angularZMotion, -z, z);
    // The axis has two limits but one bounce slot, so the bouncier end decides for both: 0.2 and
    // 0.5 give 0.5.
    d.bounce[3] = std::max(_lowAngularXLimit.bounciness, _highAngularXLimit.bounciness);
    d.bounce[4] = _angularYLimit.bounciness;
    d.bounce[5] = _angularZLimit.bounciness;
    Drive(d, 0, _xDrive);
    Drive(d, 1, _yDrive);
    Drive(d, 2, _zDrive);
    // In Slerp mode one drive serves all three rotation axes and the two angular drives are
    // ignored. Otherwise x has its own drive, y and z share one, and _slerpDrive is ignored.
    if (_rotationDriveMode == RotationDriveMode::Slerp) {
        for (int i = 3; i < 6; ++i) Drive(d, i, _slerpDrive);
    } else {
        Drive(d, 3, _angularXDrive);
        Drive(d, 4, _angularYZDrive);
        Drive(d, 5, _angularYZDrive);
    }
    // The targets are copied even when every drive is off.
    d.targetPosition = _targetPosition;
    d.targetRotation = _targetRotation;
}

} // namespace platform
