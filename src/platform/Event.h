#pragma once

// A Windows-style event: signalled or not; an auto-reset event lets exactly one successful wait
// through per signal, a manual-reset event stays signalled until ResetEvent.
//
// It rests on an eventfd so that a thread can wait for it together with other descriptors (the
// drop-folder watcher waits for the stop event and inotify at once): poll WaitHandle() for
// POLLIN, then call Wait(0) to take the signal, which may already have gone to another waiter.

#include "platform/WinTypes.h"

#include <mutex>

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif

class CEvent
{
public:
    explicit CEvent(BOOL initiallySignalled = FALSE, BOOL manualReset = FALSE);
    ~CEvent();
    CEvent(const CEvent&) = delete;
    CEvent& operator=(const CEvent&) = delete;

    BOOL SetEvent();
    BOOL ResetEvent();
    // Whether the event was signalled within `timeoutMs` (INFINITE waits for good, 0 only
    // looks). A successful wait on an auto-reset event resets it.
    bool Wait(DWORD timeoutMs = INFINITE);

    bool IsManualReset() const { return m_manualReset; }
    // Readable while the event is signalled.
    int WaitHandle() const { return m_fd; }

private:
    bool TakeSignal();

    // The descriptor carries the signal; the lock makes what the setter wrote before SetEvent
    // visible to the waiter by the language's rules, not only by the kernel's.
    std::mutex m_mutex;
    int m_fd = -1;
    bool m_manualReset = false;
};
