// An oven that cooks the doll once it enters its trigger (the doll's layer only): the doll is let
// go of and rides with the oven, the door shuts (0.5 s), a second later in real time the oven
// shakes for 1.5 s and the doll burns, then the door opens again (0.5 s). Tweens run in game
// time. Main thread only; the delayed steps die with the oven.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Collider;
class ParticleSystem;
} // namespace platform

class RagdollController;

class MicrowaveBehavior : public platform::Component {
public:
    static constexpr float DOOR_TIME = 0.5f;  // seconds of game time, either way
    static constexpr float COOK_DELAY = 1;    // seconds of real time after the door starts
    static constexpr float SHAKE_TIME = 1.5f; // seconds of game time
    static constexpr float DOOR_OPEN_Z = 90;  // degrees about the door's local z

    void OnTriggerEnter(platform::Collider* other) override;
    void VisitFields(platform::FieldVisitor& v) override;

    bool IsTrigger() const { return _isTrigger; }

private:
    void ShakeMicroWave();
    void OpenDoorMicrowave();

    platform::Ref<platform::Transform> _doorMicrowave;
    platform::Ref<platform::Transform> _microWave;
    platform::Ref<platform::Transform> _dogDoll;
    platform::Ref<RagdollController> _dogDollController;
    bool _isTrigger = false;
    platform::Ref<platform::ParticleSystem> _closedDoorFX;
    platform::Ref<platform::ParticleSystem> _shakeFx;
    platform::AudioClipPtr _sfxOpen;
    platform::AudioClipPtr _sfxClose;
    platform::AudioClipPtr _sfxCook;
    platform::Ref<platform::Collider> _collier;        // unused
    platform::Ref<platform::Transform> _positionPlace; // unused
};
