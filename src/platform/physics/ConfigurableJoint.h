// Six-axis joint: each linear and angular axis of the joint frame (x = Axis, y = SecondaryAxis)
// is locked, limited or free; springs drive it toward a target pose. The start pose is the
// rest pose. Main thread only; limit and drive changes apply at the next step.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class ConfigurableJoint : public Joint {
public:
    Vector3 SecondaryAxis() const override { return _secondaryAxis; }
    void SetSecondaryAxis(Vector3 axis);

    ConfigurableJointMotion XMotion() const { return _xMotion; }
    ConfigurableJointMotion YMotion() const { return _yMotion; }
    ConfigurableJointMotion ZMotion() const { return _zMotion; }
    ConfigurableJointMotion AngularXMotion() const { return _angularXMotion; }
    ConfigurableJointMotion AngularYMotion() const { return _angularYMotion; }
    ConfigurableJointMotion AngularZMotion() const { return _angularZMotion; }
    void SetXMotion(ConfigurableJointMotion m);
    void SetYMotion(ConfigurableJointMotion m);
    void SetZMotion(ConfigurableJointMotion m);
    void SetAngularXMotion(ConfigurableJointMotion m);
    void SetAngularYMotion(ConfigurableJointMotion m);
    void SetAngularZMotion(ConfigurableJointMotion m);

    // Limited linear axes stay within +-limit (per axis). Angles in degrees.
    SoftJointLimit LinearLimit() const { return _linearLimit; }
    void SetLinearLimit(SoftJointLimit limit);
    SoftJointLimit LowAngularXLimit() const { return _lowAngularXLimit; }
    SoftJointLimit HighAngularXLimit() const { return _highAngularXLimit; }
    SoftJointLimit AngularYLimit() const { return _angularYLimit; }  // +- limit
    SoftJointLimit AngularZLimit() const { return _angularZLimit; }  // +- limit
    void SetLowAngularXLimit(SoftJointLimit limit);
    void SetHighAngularXLimit(SoftJointLimit limit);
    void SetAngularYLimit(SoftJointLimit limit);
    void SetAngularZLimit(SoftJointLimit limit);

    JointDrive XDrive() const { return _xDrive; }
    JointDrive YDrive() const { return _yDrive; }
    JointDrive ZDrive() const { return _zDrive; }
    JointDrive AngularXDrive() const { return _angularXDrive; }
    JointDrive AngularYZDrive() const { return _angularYZDrive; }
    JointDrive SlerpDrive() const { return _slerpDrive; }
    void SetXDrive(JointDrive d);
    void SetYDrive(JointDrive d);
    void SetZDrive(JointDrive d);
    void SetAngularXDrive(JointDrive d);
    void SetAngularYZDrive(JointDrive d);
    void SetSlerpDrive(JointDrive d);          // used for all three angular axes in Slerp mode
    RotationDriveMode GetRotationDriveMode() const { return _rotationDriveMode; }
    void SetRotationDriveMode(RotationDriveMode mode);
    Vector3 TargetPosition() const { return _targetPosition; }
    void SetTargetPosition(Vector3 position);
    // Goal of this body relative to its start, in joint axes.
    Quaternion TargetRotation() const { return _targetRotation; }
    void SetTargetRotation(Quaternion rotation);

    void VisitFields(FieldVisitor& v) override;
    std::string ValidateFields() const override;
    void Describe(JointDesc& desc) const override;

protected:
    Vector3 _secondaryAxis{0, 1, 0};
    ConfigurableJointMotion _xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion _angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit _linearLimit;
    SoftJointLimit _lowAngularXLimit;
    SoftJointLimit _highAngularXLimit;
    SoftJointLimit _angularYLimit;
    SoftJointLimit _angularZLimit;
    JointDrive _xDrive, _yDrive, _zDrive;
    JointDrive _angularXDrive, _angularYZDrive, _slerpDrive;
    RotationDriveMode _rotationDriveMode = RotationDriveMode::XYAndZ;
    Vector3 _targetPosition;
    Quaternion _targetRotation;
};

} // namespace platform
