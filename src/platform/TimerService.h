#pragma once

// The schedule of the window timers (SetTimer/KillTimer). It only keeps the books; the message
// router owns it, guards it with its lock and delivers WM_TIMER when a timer is due.
//
// Like the Windows timers the program was designed around, a timer that fell behind does not
// fire in a burst: it fires once, and its next run is one period after that delivery.

#include "platform/Clock.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

class CTimerService
{
public:
    using TimePoint = CClock::TimePoint;

    // One timer found due; the stamp tells whether it was reset or killed since.
    struct DueTimer
    {
        HWND target = nullptr;
        UINT_PTR id = 0;
        std::uint64_t stamp = 0;
    };

    // Starts the timer, or restarts it with the new period when the target already has this id.
    void Set(HWND target, UINT_PTR id, std::chrono::milliseconds period, TimePoint now);
    bool Kill(HWND target, UINT_PTR id);
    void KillAllOf(HWND target);

    // The due timers, earliest first.
    std::vector<DueTimer> Due(TimePoint now) const;
    // Schedules the next run of a timer about to be delivered; false when, since Due() found it,
    // it was killed, reset or already delivered by a nested pump, and must not be delivered.
    bool Reschedule(const DueTimer& timer, TimePoint now);
    std::optional<TimePoint> NextDue() const;
    // Keeps every period but counts it from `now`: used when the time source is swapped.
    void Rebase(TimePoint now);

private:
    struct Timer
    {
        std::chrono::milliseconds period{};
        TimePoint due{};
        std::uint64_t stamp = 0;
    };
    // Handles are plain numbers here, never addresses, so they are keyed as numbers.
    using Key = std::pair<std::uintptr_t, UINT_PTR>;
    static Key KeyOf(HWND target, UINT_PTR id);

    std::map<Key, Timer> m_timers;
    std::uint64_t m_nextStamp = 1;
};
