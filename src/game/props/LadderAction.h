// A ladder the doll stands on: dragged farther than the limit from its pull point, it lets the
// doll's pins go (master pin weight 0), so the doll loses its pose and falls. Checked every
// frame; the weight stays 0. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class ActiveRagdoll;
class Rigidbody;
} // namespace platform

class ItemController;

class LadderAction : public platform::Component {
public:
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

private:
    // The same release without the distance test; no caller in the game.
    void ActionFall();

    platform::Ref<platform::ActiveRagdoll> _ragdollDriver; // the doll's
    platform::Ref<ItemController> _itemController;         // the ladder's
    float _limitBreak = 1;                                 // drag distance, world units
    platform::Ref<platform::Rigidbody> _rigidbody;         // authored, read by nothing
};
