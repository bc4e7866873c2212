// On a projectile: gone on its first solid contact (a pooled bullet is destroyed, not returned).
// Main thread only.
#pragma once

#include "platform/core/Component.h"

class BulletControl : public platform::Component {
public:
    void OnCollisionEnter(const platform::Collision& other) override;
    void OnTriggerEnter(platform::Collider* other) override;
};
