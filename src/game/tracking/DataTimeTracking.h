// The game-time clock of the play-time statistics: advances by 0.05 s of scaled time at most once
// per frame, so slow motion slows it and long frames are worked off one step per later frame.
// Starts at 0 when created; one per app, persistent. Main thread only.
#pragma once

#include "platform/core/PersistentSingleton.h"

class DataTimeTracking : public platform::PersistentSingleton<DataTimeTracking> {
public:
    float TimerStageSec() const { return _timerStageSec; }
    void SetTimerStageSec(float seconds) { _timerStageSec = seconds; }

    void Update() override;

private:
    float _updateTimer = 0;       // scaled seconds not yet counted
    float _timerStageSec = 0;     // the clock, seconds
    float _checkInterval = 0.05f; // seconds per step
};
