#pragma once

// A thread that runs one callable and is always joined: by Join, by the next Start, or at the
// latest by the destructor, so no thread outlives its owner. An owner whose body waits for a
// stop signal must give that signal before it is destroyed, or the destructor waits for good.
//
// The service that hands a request to a worker and waits a bounded time for it to end uses
// WaitUntilFinished, which does not join.

#include "platform/Event.h"
#include "platform/WinTypes.h"

#include <functional>
#include <memory>
#include <thread>

class CWorkerThread
{
public:
    CWorkerThread() = default;
    explicit CWorkerThread(std::function<void()> body);
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Runs `body` on a new thread, after joining the thread of a previous Start.
    void Start(std::function<void()> body);
    // Waits for the body to return; does nothing when no thread runs. On the thread itself (an
    // object that deletes itself at the end of its own work) the thread is let go instead.
    void Join();
    // Whether the body returned within `timeoutMs`; true when nothing was started.
    bool WaitUntilFinished(DWORD timeoutMs);
    bool IsRunning() const;
    bool IsCurrentThread() const;

private:
    std::thread m_thread;
    // Shared with the running body, which may outlive this object when it deleted its owner.
    std::shared_ptr<CEvent> m_finished = std::make_shared<CEvent>(TRUE, TRUE);
};
