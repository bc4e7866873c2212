// Joint that holds two bodies (or a body and the world) in their start pose relative to each
// other. Main thread only.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class FixedJoint : public Joint {
public:
    void Describe(JointDesc& desc) const override;
};

} // namespace platform
