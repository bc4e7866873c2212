// An empty component left in some templates; it does nothing.
#pragma once

#include "platform/core/Component.h"

class NewBehaviourScript : public platform::Component {
public:
    void Start() override {}
    void Update() override {}
};
