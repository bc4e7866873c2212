// A fire that catches: its flame systems start when particles (another fire's flames) hit it or
// when anything touches it. A dynamic body touches its floor at once, so such a fire is lit from
// its first step; an unlit fire sits on a kinematic body or none. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace platform {
class ParticleSystem;
} // namespace platform

class ActiveFire : public platform::Component {
public:
    void Start() override;
    void OnParticleCollision(platform::GameObject* other) override;
    void OnCollisionEnter(const platform::Collision& other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    const std::vector<platform::Ref<platform::ParticleSystem>>& FireFXs() const { return _fireFXs; }

private:
    void Ignite();

    std::vector<platform::Ref<platform::ParticleSystem>> _fireFXs; // the flames
};
