/*
 * Carries messages and timer ticks to handlers that run on the UI thread. Register turns a handler
 * into a handle; Post and a worker's Send put messages into one queue guarded by m_mutex, and
 * PumpPending takes them out and calls the handlers with that lock released, so a handler may
 * post, send or unregister. The worker's Send blocks on a CPendingSend until its message is
 * delivered or destroyed. Timers share the lock and are delivered after the queued messages. A
 * wake-up callback, under a lock of its own, asks for the next pump.
 */
#include "platform/MessageRouter.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace {

// A handle is (generation << 32) | (slot + 1): never 0, and never the same for two targets.
constexpr unsigned kGenerationShift = 32;
constexpr std::uint64_t kSlotMask = 0xFFFFFFFFu;

HWND MakeHandle(std::uint32_t slot, std::uint32_t generation)
{
    // Generation 2 in slot 4 gives 0x200000005. Adding 1 keeps the low half nonzero for slot 0.
    const std::uint64_t value = (std::uint64_t{generation} << kGenerationShift) | (std::uint64_t{slot} + 1);
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
}

std::uint64_t HandleValue(HWND target)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(target));
}

// Polls a done-predicate that depends on something other than messages at least this often.
constexpr std::chrono::milliseconds kPumpUntilSlice{10};

}  // namespace

// The meeting point of a worker blocked in Send and the UI thread that answers it.
class CMessageRouter::CPendingSend
{
public:
    // The first result counts: a delivered message is completed with the handler's result, and the
    // Complete(0) of its destructor then changes nothing.
    void Complete(LRESULT result)
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_done)
                return;
            m_result = result;
            m_done = true;
        }
        m_doneChanged.notify_all();
    }

    LRESULT WaitForResult()
    {
        std::unique_lock lock(m_mutex);
        m_doneChanged.wait(lock, [this] { return m_done; });
        return m_result;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_doneChanged;
    bool m_done = false;
    LRESULT m_result = 0;
};

CMessageRouter::QueuedMessage::QueuedMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
    : target(target)
    , message(message)
    , wParam(wParam)
    , lParam(lParam)
{ }

CMessageRouter::QueuedMessage::QueuedMessage(QueuedMessage&&) noexcept = default;
// A message that is overwritten is dropped, so its waiting sender is released with 0 first. Moving
// send out leaves other's destructor nothing to complete, and the moved payload keeps its address,
// so lParam stays valid.
CMessageRouter::QueuedMessage& CMessageRouter::QueuedMessage::operator=(QueuedMessage&& other) noexcept
{
    if (send)
        send->Complete(0);
    target = other.target;
    message = other.message;
    wParam = other.wParam;
    lParam = other.lParam;
    payload = std::move(other.payload);
    send = std::move(other.send);
    return *this;
}

// Whatever way a message is dropped undelivered, its blocked sender gets 0 here instead of waiting
// for ever.
CMessageRouter::QueuedMessage::~QueuedMessage()
{
    if (send)
        send->Complete(0);
}

CMessageRouter::CMessageRouter(CClock& clock)
    : m_clock(&clock)
    , m_uiThread(std::this_thread::get_id())
{ }

CMessageRouter::~CMessageRouter()
{
    SetWakeUp(nullptr);
    std::deque<QueuedMessage> dropped;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_queue);
    }
}

CMessageRouter& CMessageRouter::Global()
{
    // The thread that calls this first counts as the UI thread until AttachToCurrentThread names
    // another.
    static CMessageRouter router;
    return router;
}

HWND CMessageRouter::Register(Handler handler)
{
    auto shared = std::make_shared<Handler>(std::move(handler));
    std::lock_guard lock(m_mutex);
    std::uint32_t slot = 0;
    if (m_freeSlots.empty()) {
        slot = static_cast<std::uint32_t>(m_slots.size());
        m_slots.emplace_back();
    } else {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    }
    m_slots[slot].handler = std::move(shared);
    return MakeHandle(slot, m_slots[slot].generation);
}

// Raising the generation makes copies of the old handle invalid before the slot is used again.
// Messages of other targets keep their order, and those of this target are dropped, which releases
// their senders with 0.
void CMessageRouter::Unregister(HWND target)
{
    std::shared_ptr<Handler> retiredHandler;
    std::deque<QueuedMessage> dropped;
    {
        std::lock_guard lock(m_mutex);
        if (!FindHandler(target))
            return;
        const auto slot = static_cast<std::uint32_t>((HandleValue(target) & kSlotMask) - 1);
        retiredHandler = std::move(m_slots[slot].handler);
        // A slot whose generation would wrap is retired for good rather than risk an old handle.
        if (++m_slots[slot].generation != std::numeric_limits<std::uint32_t>::max())
            m_freeSlots.push_back(slot);
        m_timers.KillAllOf(target);
        std::deque<QueuedMessage> kept;
        for (QueuedMessage& queued : m_queue)
            (queued.target == target ? dropped : kept).push_back(std::move(queued));
        m_queue.swap(kept);
    }
    // Payloads and the handler are destroyed outside the lock: their destructors may post.
}

bool CMessageRouter::IsWindow(HWND target) const
{
    std::lock_guard lock(m_mutex);
    return FindHandler(target) != nullptr;
}

// The caller must hold m_mutex. Null comes back for a null handle, a slot number beyond the table
// or another generation, so a stale handle does not reach the slot's new owner.
std::shared_ptr<CMessageRouter::Handler> CMessageRouter::FindHandler(HWND target) const
{
    const std::uint64_t value = HandleValue(target);
    const std::uint64_t slotNumber = value & kSlotMask;
    if (slotNumber == 0 || slotNumber > m_slots.size())
        return nullptr;
    const Slot& slot = m_slots[slotNumber - 1];
    if (slot.generation != (value >> kGenerationShift))
        return nullptr;
    return slot.handler;
}

bool CMessageRouter::Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Enqueue(QueuedMessage(target, message, wParam, lParam));
}

bool CMessageRouter::Post(HWND target, UINT message, WPARAM wParam, CMessagePayload payload)
{
    // The address is read before the payload is moved, since the payload is empty afterwards; the
    // object itself stays where it is.
    QueuedMessage queued(target, message, wParam, payload.AsLParam());
    queued.payload = std::move(payload);
    return Enqueue(std::move(queued));
}

// On the UI thread the handler runs at once, ahead of messages already queued; queueing would make
// the thread wait for itself. A worker waits without a time limit, so the UI thread must keep
// pumping or drop the message.
LRESULT CMessageRouter::Send(HWND target, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsUiThread()) {
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = FindHandler(target);
        }
        return handler ? Deliver(handler, message, wParam, lParam) : 0;
    }
    auto pending = std::make_shared<CPendingSend>();
    QueuedMessage queued(target, message, wParam, lParam);
    queued.send = pending;
    if (!Enqueue(std::move(queued)))
        return 0;
    return pending->WaitForResult();
}

bool CMessageRouter::Enqueue(QueuedMessage message)
{
    {
        std::lock_guard lock(m_mutex);
        // Checked under the same lock as the push: an Unregister in between would otherwise leave
        // a message for a target that is gone.
        if (!FindHandler(message.target))
            return false;
        m_queue.push_back(std::move(message));
    }
    m_queued.notify_all();
    RequestWakeUp();
    return true;
}

UINT_PTR CMessageRouter::SetTimer(HWND target, UINT_PTR id, UINT periodMs)
{
    {
        std::lock_guard lock(m_mutex);
        if (!FindHandler(target))
            return 0;
        m_timers.Set(target, id, std::chrono::milliseconds(periodMs), m_clock->Now());
    }
    RequestWakeUp();
    return id != 0 ? id : 1;
}

bool CMessageRouter::KillTimer(HWND target, UINT_PTR id)
{
    bool killed = false;
    {
        std::lock_guard lock(m_mutex);
        killed = m_timers.Kill(target, id);
    }
    if (killed)
        RequestWakeUp();
    return killed;
}

void CMessageRouter::AttachToCurrentThread()
{
    m_uiThread = std::this_thread::get_id();
}

bool CMessageRouter::IsUiThread() const
{
    return m_uiThread.load() == std::this_thread::get_id();
}

void CMessageRouter::SetClock(CClock& clock)
{
    {
        std::lock_guard lock(m_mutex);
        m_clock = &clock;
        m_timers.Rebase(clock.Now());
    }
    RequestWakeUp();
}

CClock& CMessageRouter::Clock() const
{
    std::lock_guard lock(m_mutex);
    return *m_clock;
}

std::size_t CMessageRouter::PumpPending()
{
    assert(IsUiThread());
    // Cleared before the queue is read: a message posted from here on asks for a new wake-up,
    // while clearing later could swallow its request.
    m_wakeRequested = false;
    std::size_t queuedNow = 0;
    {
        std::lock_guard lock(m_mutex);
        // Only messages queued by now are delivered in this round, so a handler that keeps posting
        // to itself cannot hold off the timers.
        queuedNow = m_queue.size();
    }
    const std::size_t delivered = DeliverQueued(queuedNow);
    return delivered + DeliverDueTimers();
}

std::optional<CMessageRouter::QueuedMessage> CMessageRouter::PopFront()
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty())
        return std::nullopt;
    std::optional<QueuedMessage> front(std::move(m_queue.front()));
    m_queue.pop_front();
    return front;
}

std::size_t CMessageRouter::DeliverQueued(std::size_t count)
{
    std::size_t delivered = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<QueuedMessage> queued = PopFront();
        if (!queued)
            break;
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard lock(m_mutex);
            handler = FindHandler(queued->target);
        }
        if (!handler)
            continue;
        const LRESULT result = Deliver(handler, queued->message, queued->wParam, queued->lParam);
        if (queued->send)
            queued->send->Complete(result);
        ++delivered;
    }
    return delivered;
}

std::size_t CMessageRouter::DeliverDueTimers()
{
    std::vector<CTimerService::DueTimer> due;
    {
        std::lock_guard lock(m_mutex);
        due = m_timers.Due(m_clock->Now());
    }
    std::size_t delivered = 0;
    for (const auto& timer : due) {
        std::shared_ptr<Handler> handler;
        {
            std::lock_guard lock(m_mutex);
            // An earlier handler of this round may have killed this timer or unregistered its
            // target, so it is looked at again just before delivery.
            if (!m_timers.Reschedule(timer, m_clock->Now()))
                continue;
            handler = FindHandler(timer.target);
        }
        if (!handler)
            continue;
        Deliver(handler, WM_TIMER, timer.id, 0);
        ++delivered;
    }
    return delivered;
}

LRESULT CMessageRouter::Deliver(const std::shared_ptr<Handler>& handler, UINT message, WPARAM wParam, LPARAM lParam)
{
    // `handler` is a counted copy: the target may unregister itself inside its own handler.
    return (*handler)(message, wParam, lParam);
}

bool CMessageRouter::PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // Real time, not m_clock, so the timeout also runs out while a manual clock stands still.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        PumpPending();
        if (done())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        // With 50 ms left and a timer due in 3, the wait is 3 ms; without a timer it is the 10 ms
        // slice, after which done is asked again.
        auto wakeAt = std::min(deadline, now + kPumpUntilSlice);
        if (auto timerDue = TimeUntilNextTimer())
            wakeAt = std::min(wakeAt, now + *timerDue);
        std::unique_lock lock(m_mutex);
        m_queued.wait_until(lock, wakeAt, [this] { return !m_queue.empty(); });
    }
}

bool CMessageRouter::HasPendingMessages() const
{
    std::lock_guard lock(m_mutex);
    return !m_queue.empty();
}

// With 2.3 ms left the answer is 3 ms, for an overdue timer 0, without timers nothing.
std::optional<std::chrono::milliseconds> CMessageRouter::TimeUntilNextTimer() const
{
    std::lock_guard lock(m_mutex);
    const auto next = m_timers.NextDue();
    if (!next)
        return std::nullopt;
    const auto remaining = *next - m_clock->Now();
    if (remaining <= CClock::Duration::zero())
        return std::chrono::milliseconds::zero();
    // Rounded up, so that a caller who waits this long finds the timer due rather than early.
    return std::chrono::ceil<std::chrono::milliseconds>(remaining);
}

// The callback is called under m_wakeMutex, so once this returns the old one is no longer running
// and will not be called again. The callback must not call SetWakeUp itself.
void CMessageRouter::SetWakeUp(std::function<void()> wakeUp)
{
    std::lock_guard lock(m_wakeMutex);
    m_wakeUp = std::move(wakeUp);
    m_wakeRequested = false;
}

void CMessageRouter::RequestWakeUp()
{
    // Many posts between two pumps cause one call: the flag stays set until PumpPending or
    // SetWakeUp clears it.
    if (m_wakeRequested.exchange(true))
        return;
    std::lock_guard lock(m_wakeMutex);
    if (m_wakeUp)
        m_wakeUp();
}
