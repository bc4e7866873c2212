// A container hanging on a joint: once the player drags it farther than the limit from its pull
// point, the joint's break force goes to 0 and the physics step breaks it. Checked every frame;
// the broken joint stays broken. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ConfigurableJoint;
} // namespace platform

class ItemController;

class HangContainer : public platform::Component {
public:
    void OnJointBreakAction(float distance);

    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

private:
    platform::Ref<platform::ConfigurableJoint> _joint; // optional: tested before breaking
    float _distanceLimit = 4;                          // drag distance, world units
    platform::Ref<ItemController> _itemController;
};
