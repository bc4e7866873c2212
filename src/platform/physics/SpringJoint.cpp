/*
 * Keeps the settings of a spring joint and copies them into a joint description on request. The
 * setters raise negative values to zero and then call DrivesChanged, so a new value does not just
 * sit in the field.
 */
#include "platform/physics/SpringJoint.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

#include <algorithm>

namespace platform {

REGISTER_COMPONENT(SpringJoint);

void SpringJoint::SetSpring(float spring) {
    _spring = std::max(spring, 0.0f);
    DrivesChanged();
}

void SpringJoint::SetDamper(float damper) {
    _damper = std::max(damper, 0.0f);
    DrivesChanged();
}

void SpringJoint::SetMinDistance(float distance) {
    _minDistance = std::max(distance, 0.0f);
    DrivesChanged();
}

void SpringJoint::SetMaxDistance(float distance) {
    _maxDistance = std::max(distance, 0.0f);
    DrivesChanged();
}

void SpringJoint::VisitFields(FieldVisitor& v) {
    Joint::VisitFields(v);
    v("_spring", _spring);
    v("_damper", _damper);
    v("_minDistance", _minDistance);
    v("_maxDistance", _maxDistance);
    v("_tolerance", _tolerance);
}

std::string SpringJoint::ValidateFields() const {
    // Written as a negated test so that NaN fails too; the base class is checked only after these
    // fields pass.
    if (!(_spring >= 0)) return "_spring: expected zero or more";
    if (!(_damper >= 0)) return "_damper: expected zero or more";
    if (!(_minDistance >= 0)) return "_minDistance: expected zero or more";
    if (!(_maxDistance >= 0)) return "_maxDistance: expected zero or more";
    return Joint::ValidateFields();
}

void SpringJoint::Describe(JointDesc& desc) const {
    desc.kind = JointDesc::Kind::Spring;
    desc.spring = _spring;
    desc.damper = _damper;
    // The two distances may be set in either order: a minimum of 3 with a maximum of 1 is
    // described as 1 to 3, while the fields keep their values.
    desc.minDistance = std::min(_minDistance, _maxDistance);
    desc.maxDistance = std::max(_minDistance, _maxDistance);
    desc.tolerance = _tolerance;
}

} // namespace platform
