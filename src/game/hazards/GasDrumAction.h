// A gas drum that blows up each time particles (a flame) hit it: everything on the doll and
// obstacle layers within 500 units is thrown, then the doll, if the blast found one, is
// destroyed by the drum's kind. There is no fired flag: a second hit explodes again, until the
// doll's explosion kill switches the drum off. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class ItemController;
class RagdollController;

class GasDrumAction : public platform::Component {
public:
    static constexpr float RADIUS = 500;   // world units, query and push
    static constexpr float STRENGTH = 500; // impulse, N*s
    static constexpr float UPWARDS_MODIFIER = 3;

    void OnParticleCollision(platform::GameObject* other) override;
    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

    RagdollController* Doll() const { return _rdController.Get(); }

private:
    void ExplosionDamage();

    platform::Ref<ItemController> _itemController;  // the drum's own prop, required
    platform::Ref<RagdollController> _rdController; // run time: the doll the first blast found
};
