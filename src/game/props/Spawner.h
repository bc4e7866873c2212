// Emits a copy of a template every few seconds of game time, scattered in a small sphere around
// the spawner; the copies live on in the scene. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class Spawner : public platform::Component {
public:
    void Update() override;
    void VisitFields(platform::FieldVisitor& v) override;

    platform::Ref<platform::GameObject> prefab; // what to copy
    float randomRange = 0.5f;  // scatter radius, world units
    float timeToSpawn = 4;     // seconds of game time between copies
    float timer = 0;           // seconds counted toward the next copy
};
