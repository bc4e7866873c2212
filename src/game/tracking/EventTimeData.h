// Times one tracked interval in milliseconds of real time (the engine's clock: monotonic when
// windowed, virtual when headless), so background time and slow motion do not bend it.
// Main thread only.
#pragma once

#include <cstdint>

class EventTimeData {
public:
    static constexpr std::int64_t MINIMUM_TRACKED_TIME_MS = 1000; // shorter intervals are not sent

    class Stopwatch {
    public:
        bool IsRunning() const { return _running; }
        std::int64_t ElapsedMilliseconds() const;

    private:
        friend class EventTimeData;
        double _elapsed = 0;   // seconds banked while stopped
        double _startedAt = 0; // clock reading when last started
        bool _running = false;
    };

    void Start();
    void Stop();
    std::int64_t GetTime() const { return _stopwatch.ElapsedMilliseconds(); }
    void Restart(); // zero, and run
    void Reset();   // zero, and stop
    const Stopwatch& GetStopwatch() const { return _stopwatch; }

private:
    Stopwatch _stopwatch;
};
