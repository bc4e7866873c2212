#include "game/level/SlowMotionEfx.h"
#include "game/common/LogText.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"

#include <charconv>
#include <string>

using namespace platform;

REGISTER_COMPONENT(SlowMotionEfx);

void SlowMotionEfx::Start() {
    _startTimescale = 1;
    _startFixedDeltaTime = 0.02f;
}

void SlowMotionEfx::SlowMotionHandle() {
    if (_stopTime) StopRoutine(_stopTime);
    _stopTime = StartRoutine(Co_SlowMotionHandle());
}

Routine SlowMotionEfx::Co_SlowMotionHandle() {
    StartSlowMotion();
    // Real time: the burst must not stretch itself.
    co_await WaitForSecondsRealtime(_timeScaleDuration);
    _stopTime = {};
    StopSlowMotion();
}

void SlowMotionEfx::StartSlowMotion() {
    Time::SetTimeScale(_slowMotionTimescale);
    // A smaller step keeps the slowed physics smooth: as many steps per real second as before.
    Time::SetFixedDeltaTime(_startFixedDeltaTime * _slowMotionTimescale);
}

void SlowMotionEfx::StopSlowMotion() {
    Time::SetTimeScale(_startTimescale);
    Time::SetFixedDeltaTime(_startFixedDeltaTime);
    Debug::Log("Stop Motion " + FloatText(Time::TimeScale()));
}

void SlowMotionEfx::VisitFields(FieldVisitor& v) {
    v("_slowMotionTimescale", _slowMotionTimescale);
    v("_timeScaleDuration", _timeScaleDuration);
}
