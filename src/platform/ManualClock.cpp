#include "platform/ManualClock.h"

CManualClock::CManualClock()
    // Far from zero, so that a code path that mistakes the zero time point for "never" shows up.
    : m_ticks(std::chrono::duration_cast<Duration>(std::chrono::hours(24)).count())
{ }

CClock::TimePoint CManualClock::Now() const
{
    return TimePoint(Duration(m_ticks.load()));
}

void CManualClock::Advance(Duration step)
{
    m_ticks.fetch_add(step.count());
}
