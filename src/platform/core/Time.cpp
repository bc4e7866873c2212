/*
 * Reads and adjusts the clock values of the current engine, which T() looks up afresh on each
 * call. Inside a fixed step, DeltaTime and TimeSinceStart switch to the fixed clock, so the same
 * code can run in either loop. The setters write straight into that shared state.
 */
#include "platform/core/Time.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace platform {

namespace {
// With no engine, one static state stands in, so reads and writes still work.
TimeState& T() {
    static TimeState none;
    Engine* e = Engine::Current();
    return e ? e->GetTime() : none;
}
} // namespace

float Time::DeltaTime() {
    auto& t = T();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::TimeSinceStart() {
    auto& t = T();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
double Time::TimeAsDouble() { return T().time; }
float Time::UnscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::UnscaledTimeAsDouble() {
    return T().unscaledTime;
}
float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }
double Time::RealtimeSinceStartupAsDouble() {
    Engine* e = Engine::Current();
    return e ? e->GetClock().Now() - e->GetTime().realStart : 0.0;
}
float Time::FixedDeltaTime() { return T().fixedDeltaTime; }
// Argument order matters: a NaN compares false and becomes 0.
void Time::SetFixedDeltaTime(float s) { T().fixedDeltaTime = std::max(0.0f, s); }
float Time::FixedTime() { return static_cast<float>(T().fixedTime); }
double Time::FixedTimeAsDouble() {
    return T().fixedTime;
}
float Time::TimeScale() { return T().timeScale; }
void Time::SetTimeScale(float s) { T().timeScale = std::max(0.0f, s); }
// Drops any backlog: FixedStepPhase then reads 0, while fixedStepCount keeps its value.
void Time::RestartFixedSteps() { T().fixedTime = T().time; }
std::uint64_t Time::FixedStepCount() {
    return T().fixedStepCount;
}
// At time 10.5, fixedTime 10.25 and step 0.5 this gives 0.5; a zero step gives 0 instead of
// dividing.
double Time::FixedStepPhase() {
    auto& t = T();
    return t.fixedDeltaTime > 0 ? std::clamp((t.time - t.fixedTime) / t.fixedDeltaTime, 0.0, 1.0) : 0.0;
}
// Inverse of FixedStepPhase: share 0.5 of a 0.5 step at time 10.5 puts fixedTime at 10.25.
void Time::SetFixedStepPhase(double share) {
    auto& t = T();
    t.fixedTime = t.time - std::clamp(share, 0.0, 1.0) * t.fixedDeltaTime;
}
float Time::MaximumDeltaTime() { return T().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float s) { T().maximumDeltaTime = std::max(0.0f, s); }
std::uint64_t Time::FrameCount() { return T().frameCount; }
bool Time::InFixedTimeStep() { return T().inFixedStep; }

} // namespace platform
