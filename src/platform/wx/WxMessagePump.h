#pragma once

// Drives a message router from the wx event loop, so that posted messages and timers of the
// program's windows run on the main thread between GUI events, also inside modal loops.
//
// A queued message or a timer change wakes the loop through CallAfter (safe from any thread).
// Timers are not polled: after every drain a single one-shot wxTimer is armed for the earliest
// due time, and its tick drains again.
//
// Create it on the main thread once wxTheApp exists, and destroy it before the app goes; the
// router keeps its targets and timers and is driven again by the next pump.

#include "platform/MessageRouter.h"

#include <wx/event.h>
#include <wx/timer.h>

class CWxMessagePump : public wxEvtHandler
{
public:
    explicit CWxMessagePump(CMessageRouter& router = CMessageRouter::Global());
    ~CWxMessagePump() override;
    CWxMessagePump(const CWxMessagePump&) = delete;
    CWxMessagePump& operator=(const CWxMessagePump&) = delete;

private:
    void ScheduleDrain();
    void Drain();
    void ArmTimerForNextDue();
    void OnTimer(wxTimerEvent& event);

    CMessageRouter& m_router;
    wxTimer m_timer;
};
