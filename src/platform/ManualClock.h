#pragma once

// A clock that stands still until told to move, for tests of timers and timeouts. It may be
// read from any thread; it starts at an arbitrary fixed point, so only differences matter.

#include "platform/Clock.h"

#include <atomic>

class CManualClock final : public CClock
{
public:
    CManualClock();

    TimePoint Now() const override;
    void Advance(Duration step);

private:
    std::atomic<Duration::rep> m_ticks;
};
