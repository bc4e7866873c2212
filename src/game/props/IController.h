// What the game manager calls on the object a finger holds: select on finger down, drag on each
// finger update, release on finger up. Screen points are pixels with depth 0. Main thread only.
#pragma once

#include "platform/math/Vector3.h"

namespace platform {
class Transform;
}

class IController {
public:
    virtual ~IController() = default;
    virtual void OnDrag(platform::Vector3 screenPoint) = 0;
    // `transformSelect` is the node the finger picked (the hit body's object).
    virtual void OnSelect(platform::Transform* transformSelect, platform::Vector3 screenPoint) = 0;
    virtual void OnRelease() = 0;
};
