// Placed on lights of some levels; does nothing.
#pragma once

#include "platform/core/Component.h"

class LightDead : public platform::Component {
public:
    void Start() override {}
    void Update() override {}
};
