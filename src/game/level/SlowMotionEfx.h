// A short burst of slow motion when the doll is hit: the time scale and the fixed physics step
// drop together for a while in real time, and a new burst restarts the full duration. A scene
// component of the level, referenced by the doll. Main thread only.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class SlowMotionEfx : public platform::Component {
public:
    // Starts a burst, cancelling the one in progress (the normal scale is not restored between).
    void SlowMotionHandle();
    platform::Routine Co_SlowMotionHandle();
    // The slow scale and step with no timer; for scene events.
    void StartSlowMotion();
    void StopSlowMotion();

    void Start() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    float _slowMotionTimescale = 0;
    float _timeScaleDuration = 0.5f;     // seconds of real time
    float _startTimescale = 1;
    float _startFixedDeltaTime = 0.02f;  // seconds
    platform::RoutineHandle _stopTime;   // the burst in progress, if any
};
