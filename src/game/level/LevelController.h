// On the root of every level template: the level's camera, which the gameplay screen hands to
// the game manager once the level is in place. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

class LevelController : public platform::Component {
public:
    platform::Camera* GetCamera() const { return Camera.Get(); }

    void VisitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::Camera> Camera;
};
