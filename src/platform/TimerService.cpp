/*
 * Keeps the timers in a map ordered by target and id, and leaves delivery to the caller. The
 * caller takes a list from Due and passes each entry to Reschedule just before delivering it;
 * stamps from one counter tie an entry to the setting it was read from.
 */
#include "platform/TimerService.h"

#include <algorithm>

namespace {

// The shortest period a timer runs at: a period of 0 would make the pump spin.
constexpr std::chrono::milliseconds kMinimumPeriod{10};

}  // namespace

CTimerService::Key CTimerService::KeyOf(HWND target, UINT_PTR id)
{
    return {reinterpret_cast<std::uintptr_t>(target), id};
}

void CTimerService::Set(HWND target, UINT_PTR id, std::chrono::milliseconds period, TimePoint now)
{
    period = std::max(period, kMinimumPeriod);
    // A restart also takes a new stamp, so a DueTimer read before it no longer matches in
    // Reschedule.
    m_timers[KeyOf(target, id)] = Timer{period, now + period, m_nextStamp++};
}

bool CTimerService::Kill(HWND target, UINT_PTR id)
{
    return m_timers.erase(KeyOf(target, id)) > 0;
}

void CTimerService::KillAllOf(HWND target)
{
    const std::uintptr_t handle = KeyOf(target, 0).first;
    // Keys sort by handle first, so the target's timers are adjacent, beginning at the lowest
    // possible id, 0.
    auto first = m_timers.lower_bound({handle, 0});
    auto last = first;
    while (last != m_timers.end() && last->first.first == handle)
        ++last;
    m_timers.erase(first, last);
}

std::vector<CTimerService::DueTimer> CTimerService::Due(TimePoint now) const
{
    std::vector<std::pair<TimePoint, DueTimer>> due;
    for (const auto& [key, timer] : m_timers) {
        if (timer.due <= now)
            due.push_back({timer.due, DueTimer{reinterpret_cast<HWND>(key.first), key.second, timer.stamp}});
    }
    std::stable_sort(
        due.begin(), due.end(), [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<DueTimer> result;
    result.reserve(due.size());
    for (const auto& entry : due)
        result.push_back(entry.second);
    return result;
}

bool CTimerService::Reschedule(const DueTimer& timer, TimePoint now)
{
    auto found = m_timers.find(KeyOf(timer.target, timer.id));
    // A nested pump (a modal loop inside a handler) may already have delivered this run.
    if (found == m_timers.end() || found->second.stamp != timer.stamp || found->second.due > now)
        return false;
    // Counted from now, not from the missed time: with a period of 100 ms, due at 1000 and
    // delivered at 1350, the next run is at 1450. The stamp stays, so a second call for the same
    // run fails on the due time.
    found->second.due = now + found->second.period;
    return true;
}

std::optional<CTimerService::TimePoint> CTimerService::NextDue() const
{
    std::optional<TimePoint> next;
    for (const auto& entry : m_timers) {
        if (!next || entry.second.due < *next)
            next = entry.second.due;
    }
    return next;
}

void CTimerService::Rebase(TimePoint now)
{
    for (auto& entry : m_timers)
        entry.second.due = now + entry.second.period;
}
