#include "platform/wx/WxMessagePump.h"

#include <algorithm>

CWxMessagePump::CWxMessagePump(CMessageRouter& router)
    : m_router(router)
    , m_timer(this)
{
    m_router.AttachToCurrentThread();
    Bind(wxEVT_TIMER, &CWxMessagePump::OnTimer, this, m_timer.GetId());
    m_router.SetWakeUp([this] { ScheduleDrain(); });
    // Messages and timers from before the pump existed.
    ScheduleDrain();
}

CWxMessagePump::~CWxMessagePump()
{
    // After this no thread calls ScheduleDrain; drains still queued die with the handler.
    m_router.SetWakeUp(nullptr);
    m_timer.Stop();
}

void CWxMessagePump::ScheduleDrain()
{
    CallAfter([this] { Drain(); });
}

void CWxMessagePump::Drain()
{
    m_router.PumpPending();
    ArmTimerForNextDue();
}

void CWxMessagePump::ArmTimerForNextDue()
{
    const auto wait = m_router.TimeUntilNextTimer();
    if (!wait) {
        m_timer.Stop();
        return;
    }
    // At least 1 ms: a timer that is due already fires on the next turn of the loop, after the
    // GUI events waiting now.
    const auto ms = std::max<long long>(wait->count(), 1);
    m_timer.StartOnce(static_cast<int>(std::min<long long>(ms, 0x7FFFFFFF)));
}

void CWxMessagePump::OnTimer(wxTimerEvent&)
{
    Drain();
}
