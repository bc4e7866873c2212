// Put on every limb collider of the doll at start-up: forwards the limb's contacts with props
// (colliders tagged "Obstacle") and the particle hits it takes to the doll's controller.
// Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RagdollController;

class RagdollPart : public platform::Component {
public:
    void OnCollisionEnter(const platform::Collision& other) override;
    void OnParticleCollision(platform::GameObject* other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    // The nearest controller above this limb, found again on every contact.
    platform::Ref<RagdollController> controller;
};
