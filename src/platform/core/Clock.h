// Where the engine reads real time from: the monotonic clock when windowed, a virtual clock
// advanced frame by frame when headless or in tests.
#pragma once

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0; // seconds, any origin
};

class MonotonicClock final : public Clock {
public:
    double Now() const override;
};

class VirtualClock final : public Clock {
public:
    double Now() const override { return _now; }
    void Advance(double seconds) { _now += seconds; }

private:
    double _now = 0;
};

} // namespace platform
