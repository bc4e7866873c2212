/*
 * Locks all six axes of the joint by giving each a lower and upper limit of zero.
 */
#include "platform/physics/FixedJoint.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/physics/PhysicsBackend.h"

namespace platform {

REGISTER_COMPONENT(FixedJoint);

void FixedJoint::Describe(JointDesc& desc) const {
    desc.kind = JointDesc::Kind::SixDof;
    for (int i = 0; i < 6; ++i) desc.lower[i] = desc.upper[i] = 0;
}

} // namespace platform
