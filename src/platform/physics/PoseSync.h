// The pose last exchanged between a Transform and the physics world, so the world can tell when
// game code has moved the Transform since (a teleport) without a change counter on Transform.
// Plain value; main thread only.
#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {

class Transform;

struct PoseSync {
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 parentPosition;
    Quaternion parentRotation;
    const Transform* parent = nullptr;
    bool valid = false;

    void Record(const Transform* t);
    // Exact comparison: recomputing an unchanged chain gives the same bits.
    bool Changed(const Transform* t) const;
};

} // namespace platform
