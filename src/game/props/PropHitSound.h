// The sound of a prop that has no draggable controller to carry one (bumper, car, zone, spinner):
// played once through the game's sound channels, so the player's sound switch holds, when a
// doll limb starts touching the prop or enters its trigger; a whole doll arriving at once
// sounds once. Main thread only.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

class PropHitSound : public platform::Component {
public:
    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnTriggerEnter(platform::Collider* other) override;
    void VisitFields(platform::FieldVisitor& v) override;
    std::string ValidateFields() const override;

    const platform::AudioClipPtr& Clip() const { return _clip; }
    int Played() const { return _played; }

private:
    void Hit(platform::GameObject* other);

    platform::AudioClipPtr _clip;
    float _minInterval = 0.3f; // seconds of real time between two plays
    float _lastPlay = -1e9f;
    int _played = 0;
};
