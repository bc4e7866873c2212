/*
 * Collects a play's outcome from the live game. LevelAboutToBuild tells when to start, Begin notes
 * the engine's step count and clears the old outcome, and AfterFrame then updates the facts frame
 * by frame. Steps are differences from that first count, so a recording and its replay can be
 * compared.
 */
#include "game/autoplay/PlayWatch.h"

#include "game/doll/RagdollController.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayController.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

#include <cstdlib>

using namespace platform;

namespace {

// "LevelStage_T(Clone)" was built from template T.
int TemplateOfLevel(const std::string& name) {
    // 11 is the length of "LevelStage_"; atoi stops at the bracket, so "LevelStage_12(Clone)"
    // gives 12. Without a match the result is 0.
    const auto at = name.find("LevelStage_");
    return at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 11);
}

} // namespace

bool PlayWatch::LevelAboutToBuild() {
    GamePlayController* gameplay = GamePlayController::Instance();
    return gameplay && !gameplay->CurrentLevel();
}

void PlayWatch::Begin() {
    _begun = true;
    _firstStep = Time::FixedStepCount();
    _outcome = {};
}

void PlayWatch::AfterFrame() {
    if (!_begun) return;
    _outcome.steps = static_cast<std::int64_t>(Time::FixedStepCount() - _firstStep);
    GamePlayController* gameplay = GamePlayController::Instance();
    if (!gameplay) return;
    if (GameObject* level = gameplay->CurrentLevel(); level && _outcome.templateIndex == 0)
        _outcome.templateIndex = TemplateOfLevel(level->Name());
    // Only the first kill found is kept, counted from the start: engine step 620 with a first step
    // of 500 gives 120.
    if (_outcome.killStep < 0) {
        for (RagdollController* doll : FindObjectsOfType<RagdollController>()) {
            if (doll->KillKind() == DestroyStatement::None) continue;
            _outcome.death = doll->KillKind();
            _outcome.killStep = static_cast<std::int64_t>(doll->KillStep() - _firstStep);
            _outcome.killer = doll->Killer().Name();
            break;
        }
    }
    if (GameManager* manager = gameplay->GameManger(); manager && manager->CompleteShown())
        _outcome.won = true;
}
