// Put on every limb collider of the doll at start-up: forwards the limb's contacts with props
// (colliders tagged "Obstacle") and the particle hits it takes to the doll's controller.
// Another prop that touched the limb while the doll was busy with a hit is forwarded once the
// doll is free again, if it still touches (the prop of that hit, on a second limb, was the same
// blow); a touch hazard that stays (the doll lying on spikes) goes on hurting at intervals. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace platform {
class Collider;
}

class RagdollController;

class RagdollPart : public platform::Component {
public:
    // Game seconds between two hits of a touch hazard that stays on the doll.
    static constexpr float REHIT_INTERVAL = 0.5f;

    void OnCollisionEnter(const platform::Collision& other) override;
    void OnCollisionStay(const platform::Collision& other) override;
    void OnCollisionExit(const platform::Collision& other) override;
    void OnParticleCollision(platform::GameObject* other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // The nearest controller above this limb, found again on every contact.
    platform::Ref<RagdollController> controller;

private:
    struct Touch {
        platform::Ref<platform::Collider> collider;
        bool missed = false;             // came while the doll was busy: not answered yet
        platform::Vector3 enterVelocity{}; // the impact as it arrived
    };
    Touch* Find(const platform::Collider* collider);

    std::vector<Touch> _touching;
};
