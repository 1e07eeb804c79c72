#include "platform/Clock.h"

namespace {

// Monotonic on purpose: a timer must not jump when the agent or NTP sets the wall clock.
class CSteadyClock final : public CClock
{
public:
    TimePoint Now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

CClock& CClock::Steady()
{
    static CSteadyClock clock;
    return clock;
}
