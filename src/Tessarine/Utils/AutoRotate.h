// A stepping spinner: turns its object about its local z axis by a fixed angle every interval,
// in real time unless told to follow game time (so slow motion does not slow it by default).
// Main thread only.
#pragma once

#include "platform/core/Component.h"

namespace Tessarine::Utils {

class AutoRotate : public platform::Component {
public:
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    float anglePerRotation = -30; // degrees per step about local z
    float rotateInterval = 0.03f; // seconds between steps
    bool ignoreTimeScale = true;  // real time since start-up, else game time
    float timeNextRotate = 0;     // runtime
};

} // namespace Tessarine::Utils
