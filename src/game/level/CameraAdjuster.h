// Holds a screen's camera reference for authoring; no behaviour of its own.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Camera.h"

class CameraAdjuster : public platform::Component {
public:
    platform::Camera* GetCamera() const { return camera.Get(); }
    void VisitFields(platform::FieldVisitor& v) override { v("camera", camera); }

private:
    platform::Ref<platform::Camera> camera;
};
