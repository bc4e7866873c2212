// A secondary camera that takes the main camera's shake rig pose once, when it first runs
// (local position and world rotation); it does not follow the rig afterwards. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/kit/CameraShaker.h"

class CameraSubController : public platform::Component {
public:
    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    platform::Ref<platform::CameraShaker> _camShaker;
};
