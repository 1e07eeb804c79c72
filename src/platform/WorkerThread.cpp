#include "platform/WorkerThread.h"

#include <utility>

namespace {

// Signals the end of the body however it ends.
class CFinishedSignal
{
public:
    explicit CFinishedSignal(std::shared_ptr<CEvent> finished)
        : m_finished(std::move(finished))
    { }
    ~CFinishedSignal() { m_finished->SetEvent(); }
    CFinishedSignal(const CFinishedSignal&) = delete;
    CFinishedSignal& operator=(const CFinishedSignal&) = delete;

private:
    std::shared_ptr<CEvent> m_finished;
};

}  // namespace

CWorkerThread::CWorkerThread(std::function<void()> body)
{
    Start(std::move(body));
}

CWorkerThread::~CWorkerThread()
{
    Join();
}

void CWorkerThread::Start(std::function<void()> body)
{
    Join();
    m_finished = std::make_shared<CEvent>(FALSE, TRUE);
    m_thread = std::thread([finished = m_finished, body = std::move(body)]() mutable {
        CFinishedSignal signal(finished);
        // The callable and its captures are gone before the end is signalled, so whoever waited
        // for the end may free what they refer to.
        auto work = std::move(body);
        work();
    });
}

void CWorkerThread::Join()
{
    if (!m_thread.joinable())
        return;
    if (IsCurrentThread())
        m_thread.detach();
    else
        m_thread.join();
}

bool CWorkerThread::WaitUntilFinished(DWORD timeoutMs)
{
    return m_finished->Wait(timeoutMs);
}

bool CWorkerThread::IsRunning() const
{
    return !m_finished->Wait(0);
}

bool CWorkerThread::IsCurrentThread() const
{
    return m_thread.get_id() == std::this_thread::get_id();
}
