#pragma once

// Window handles and window messages without a windowing system underneath.
//
// A message target (a window, or a headless object that receives answers such as a request
// owner) registers a handler and gets an HWND. The handle holds a slot number and that slot's
// generation: once a target is unregistered its handle never becomes valid again, even when a
// new target reuses the slot, so a late answer can never reach the wrong window.
//
// Threads: one thread is the UI thread; every handler and every WM_TIMER runs on it. Post may
// be called from any thread; posts are delivered in the order they were queued, so each
// thread's posts arrive in its own order. Send from the UI thread calls the handler at once;
// from another thread it queues the message behind the posts and blocks until the UI thread
// has handled it, returning 0 when the target is gone or goes away before that.
//
// Deadlock rule for Send from a worker: the UI thread must keep pumping. A UI thread that waits
// for a worker (joins it, or waits on an event the worker sets) while that worker may be inside
// Send never wakes up; post instead, or let the UI thread wait only for workers that never send.
//
// Targets are registered and unregistered on the UI thread (a window is created and destroyed
// there); unregistering drops the target's queued messages, kills its timers and releases any
// worker blocked in Send to it.
//
// Dispatch happens when the UI thread pumps: tests call PumpPending/PumpUntil, the program binds
// the pump to its event loop through the wake-up callback (platform/wx/WxMessagePump).

#include "platform/Clock.h"
#include "platform/MessagePayload.h"
#include "platform/TimerService.h"
#include "platform/WinTypes.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifndef WM_TIMER
#define WM_TIMER 0x0113
#endif

class CMessageRouter
{
public:
    using Handler = std::function<LRESULT(UINT message, WPARAM wParam, LPARAM lParam)>;

    // The thread that constructs the router is its UI thread until AttachToCurrentThread says
    // otherwise.
    explicit CMessageRouter(CClock& clock = CClock::Steady());
    ~CMessageRouter();
    CMessageRouter(const CMessageRouter&) = delete;
    CMessageRouter& operator=(const CMessageRouter&) = delete;

    // The router behind PostMessage, SendMessage, SetTimer and the window targets of the program.
    static CMessageRouter& Global();

    HWND Register(Handler handler);
    void Unregister(HWND target);
    bool IsWindow(HWND target) const;

    // False, and nothing queued, when the target is not a live window.
    bool Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
    bool Post(HWND target, UINT message, WPARAM wParam, CMessagePayload payload);
    LRESULT Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam);

    // Returns the id (or 1 for id 0) when set, 0 when the target is not a live window.
    UINT_PTR SetTimer(HWND target, UINT_PTR id, UINT periodMs);
    bool KillTimer(HWND target, UINT_PTR id);

    void AttachToCurrentThread();
    bool IsUiThread() const;
    // Swapping the clock restarts every running timer's period on the new clock.
    void SetClock(CClock& clock);
    CClock& Clock() const;

    // UI thread only. Delivers the messages queued when it starts (not those that their
    // handlers post, so a handler that re-posts cannot starve the event loop), then the due
    // timers. Returns how many were delivered.
    std::size_t PumpPending();
    // UI thread only. Pumps until `done` holds or `timeout` of real time has passed; returns
    // whether `done` held. `done` is checked after every pump, and at least every 10 ms.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

    bool HasPendingMessages() const;
    // How long until the earliest timer is due (zero when one is due now); empty when none runs.
    std::optional<std::chrono::milliseconds> TimeUntilNextTimer() const;

    // Called, from any thread, when the UI thread should pump: a message was queued or the
    // timers changed. Calls are coalesced until the next PumpPending. After SetWakeUp returns,
    // the previous callback is not running and will not be called again.
    void SetWakeUp(std::function<void()> wakeUp);

private:
    struct Slot
    {
        std::uint32_t generation = 1;
        std::shared_ptr<Handler> handler;
    };
    class CPendingSend;
    // A message waiting for the UI thread. Dropping one that a worker sends releases that
    // worker with 0, whichever way it is dropped (target gone, router destroyed, handler threw).
    struct QueuedMessage
    {
        QueuedMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam);
        QueuedMessage(QueuedMessage&&) noexcept;
        QueuedMessage& operator=(QueuedMessage&&) noexcept;
        ~QueuedMessage();

        HWND target;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        CMessagePayload payload;
        std::shared_ptr<CPendingSend> send;
    };

    std::shared_ptr<Handler> FindHandler(HWND target) const;  // caller holds m_mutex
    bool Enqueue(QueuedMessage message);
    std::optional<QueuedMessage> PopFront();
    static LRESULT Deliver(const std::shared_ptr<Handler>& handler, UINT message, WPARAM wParam, LPARAM lParam);
    std::size_t DeliverQueued(std::size_t count);
    std::size_t DeliverDueTimers();
    void RequestWakeUp();

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    std::vector<Slot> m_slots;
    std::vector<std::uint32_t> m_freeSlots;
    std::deque<QueuedMessage> m_queue;
    CTimerService m_timers;
    CClock* m_clock;
    std::atomic<std::thread::id> m_uiThread;

    std::mutex m_wakeMutex;
    std::function<void()> m_wakeUp;
    std::atomic<bool> m_wakeRequested{false};
};
