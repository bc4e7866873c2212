/*
 * Puts recorded frames back into the engine in place of live timing and touches. PrepareSave has
 * to run before the game starts. Later StepBefore picks each frame's time step, the take hook
 * hands out the same frame's fingers, and AfterFrame moves both on through the shared index _next.
 */
#include "game/autoplay/PlayReplayer.h"

#include "game/common/Const.h"

#include "VarkoGames/UserSaveData/UserDataLevelManager.h"

#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/input/FingerInput.h"
#include "platform/math/Random.h"

using namespace platform;
using VarkoGames::UserSaveData::UserDataLevelManager;

// The hook holds this, so the destructor has to remove it.
PlayReplayer::PlayReplayer(PlayRecording recording) : _recording(std::move(recording)) {
    // Only the recording touches the screen: a mouse over a replaying window changes nothing.
    FingerInput::SetTakeHook([this](std::vector<FingerInput::Event>& events) {
        const bool playing = _watch.Begun() && _next < _recording.frames.size();
        events = playing ? _recording.frames[_next].fingers : std::vector<FingerInput::Event>{};
    });
}

PlayReplayer::~PlayReplayer() {
    FingerInput::SetTakeHook({});
}

void PlayReplayer::PrepareSave(const PlayRecording::Header& h) {
    auto& progress = UserDataLevelManager::Instance();
    progress.SetLevelIndex(h.level);
    progress.SetFreeHint(h.freeHints);
    PlayerPrefs::SetInt(Const::Tutorial_Level_1, h.tutorial1Done ? 1 : 0);
    PlayerPrefs::SetInt(Const::Tutorial_Level_2, h.tutorial2Done ? 2 : 0);
    PlayerPrefs::Save();
}

double PlayReplayer::StepBefore(double fallback) {
    if (!_watch.Begun()) {
        if (!PlayWatch::LevelAboutToBuild()) return fallback;
        // Done once, just before the level is built, so the build draws from the recorded seed.
        Random::InitState(_recording.header.seed);
        Time::SetFixedStepPhase(_recording.header.stepPhase);
        _watch.Begin();
    }
    return _next < _recording.frames.size() ? _recording.frames[_next].dt : fallback;
}

void PlayReplayer::AfterFrame() {
    // Frames past the recording are not watched, so the outcome stays as the last recorded frame
    // left it.
    if (!_watch.Begun() || _next >= _recording.frames.size()) return;
    ++_next;
    _watch.AfterFrame();
}
