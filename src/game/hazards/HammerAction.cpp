/*
 * Counts the blow, plays its clip if one is set and passes a shake request to the game manager if
 * one can be reached. Registering SoundHammer as an operation lets a clip event call it by name.
 */
#include "game/hazards/HammerAction.h"

#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"
#include "game/sound/SoundAndVibration.h"

#include "platform/core/ComponentRegistry.h"

using namespace platform;

REGISTER_COMPONENT(HammerAction);
REGISTER_OPERATION(HammerAction, SoundHammer);

void HammerAction::SoundHammer() {
    ++_blows;
    if (_hammerSound) SoundAndVibration::Instance()->PlaySound(_hammerSound, 1, 0);
    GamePlayController* gameplay = GamePlayController::Instance();
    if (GameManager* manager = gameplay ? gameplay->GameManger() : nullptr)
        manager->CameraShake(2, 4, 0.1f, 1);
}

void HammerAction::VisitFields(FieldVisitor& v) {
    v("_hammerSound", _hammerSound);
}
