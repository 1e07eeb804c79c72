#pragma once

// The time source of timers and timeouts. The program runs on the monotonic clock; tests hand
// in a CManualClock so that a 30-minute timer can be driven without waiting for it.

#include <chrono>

class CClock
{
public:
    using Duration = std::chrono::steady_clock::duration;
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~CClock() = default;
    virtual TimePoint Now() const = 0;

    // The monotonic clock of the running program; it lives as long as the process.
    static CClock& Steady();
};
