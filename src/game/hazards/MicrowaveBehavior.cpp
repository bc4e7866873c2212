/*
 * Runs a one-shot chain of timed steps, started by the first doll collider that enters. That entry
 * closes the door and starts a delay, the delay leads to the shake and the burn, and the end of
 * the shake opens the door. The callbacks hold a Ref to this component and do nothing once it is
 * gone. _isTrigger is not cleared here, so the oven cooks once.
 */
#include "game/hazards/MicrowaveBehavior.h"

#include "game/common/Const.h"
#include "game/doll/RagdollController.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ParticleSystem.h"
#include "platform/tween/Tweens.h"

using namespace platform;

REGISTER_COMPONENT(MicrowaveBehavior);

namespace {
void Play(const AudioClipPtr& clip) {
    if (clip) SoundAndVibration::Instance()->PlaySound(clip, 1, 0);
}
} // namespace

void MicrowaveBehavior::OnTriggerEnter(Collider* other) {
    // The flag turns away later entries, so a second doll collider cannot restart the chain.
    if (_isTrigger || !other || other->GetGameObject()->Layer() != LayerMask::NameToLayer(Const::LayerDoll))
        return;
    if (RagdollController* doll = _dogDollController.Get()) doll->OnRelease();
    if (Transform* doll = _dogDoll.Get(); doll && _microWave) doll->SetParent(_microWave.Get(), true);
    if (Transform* door = _doorMicrowave.Get()) {
        Tweens::LocalRotate(door, {0, 0, 0}, DOOR_TIME)
            .SetEase(Ease::Linear)
            .OnComplete([self = Ref<MicrowaveBehavior>(this)] {
                if (!self) return;
                Play(self->_sfxClose);
                if (ParticleSystem* fx = self->_closedDoorFX.Get()) fx->Play();
            });
    }
    // The delay ignores slow motion but the door does not: at time scale 0.5 the door needs the
    // whole real second to shut, and at 0.25 the shake starts with it half closed.
    Tweens::DelayedCall(
        COOK_DELAY,
        [self = Ref<MicrowaveBehavior>(this)] {
            if (self) self->ShakeMicroWave();
        },
        true, this);
    _isTrigger = true;
}

void MicrowaveBehavior::ShakeMicroWave() {
    if (ParticleSystem* fx = _shakeFx.Get()) fx->Play();
    if (Transform* oven = _microWave.Get()) {
        // The door reopens only from this tween's completion, so _microWave must be set for the
        // chain to finish.
        Tweens::ShakePosition(oven, SHAKE_TIME, 0.5f, 30, 90, false, true)
            .OnComplete([self = Ref<MicrowaveBehavior>(this)] {
                if (self) self->OpenDoorMicrowave();
            });
    }
    Play(_sfxCook);
    // The burn lands as the shake starts, not when it ends.
    if (RagdollController* doll = _dogDollController.Get())
        doll->TakeDame(DestroyStatement::BurnDestroy, nullptr, this);
}

void MicrowaveBehavior::OpenDoorMicrowave() {
    Play(_sfxOpen);
    if (Transform* door = _doorMicrowave.Get()) Tweens::LocalRotate(door, {0, 0, DOOR_OPEN_Z}, DOOR_TIME);
}

void MicrowaveBehavior::VisitFields(FieldVisitor& v) {
    v("_doorMicrowave", _doorMicrowave);
    v("_microWave", _microWave);
    v("_dogDoll", _dogDoll);
    v("_dogDollController", _dogDollController);
    v("_closedDoorFX", _closedDoorFX);
    v("_shakeFx", _shakeFx);
    v("_sfxOpen", _sfxOpen);
    v("_sfxClose", _sfxClose);
    v("_sfxCook", _sfxCook);
    v("_collier", _collier);
    v("_positionPlace", _positionPlace);
}
