// Game and real time of the running engine (see Engine.h for the frame order).
// Game time is scaled by TimeScale and frozen at 0; real time is not. Main thread only.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    // Inside FixedUpdate and the physics step these read the fixed step and fixed time.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeSinceStart();          // scaled game time, seconds
    static float UnscaledTime();
    static double UnscaledTimeAsDouble();
    static double TimeAsDouble();
    static float RealtimeSinceStartup();    // real time, seconds
    static double RealtimeSinceStartupAsDouble();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float FixedTime();
    static double FixedTimeAsDouble();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are clamped to 0
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static std::uint64_t FrameCount();
    static bool InFixedTimeStep();
    // The next fixed step falls a whole step from now, as after a start: a replay (the bot) starts
    // a level on the same step phase whatever ran before it.
    static void RestartFixedSteps();
    // Fixed steps begun so far; inside a step, that step's number.
    static std::uint64_t FixedStepCount();
    // How far game time is past the last fixed step, as a share of the fixed step (0 up to 1); a
    // recorded play restores it so its steps fall on the same frames.
    static double FixedStepPhase();
    static void SetFixedStepPhase(double share);
};

} // namespace platform
