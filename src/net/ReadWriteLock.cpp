#include "net/ReadWriteLock.h"

// The orders are sequentially consistent where a reader counts itself in and then looks for a
// writer, and a writer says it is writing and then looks for readers: of two that meet, one of
// them always sees the other.

void CReadWriteLock::LockRead()
{
    if (IsWritingThread())
        return;
    for (;;) {
        m_readers.fetch_add(1);
        if (!m_writing.load())
            return;
        // A writer holds the lock or is about to take it.
        if (m_readers.fetch_sub(1) == 1)
            WakeWaiters();
        WaitForNoWriter();
    }
}

void CReadWriteLock::UnlockRead()
{
    if (IsWritingThread())
        return;
    if (m_readers.fetch_sub(1) == 1)
        WakeWaiters();
}

void CReadWriteLock::LockWrite()
{
    if (IsWritingThread()) {
        ++m_writeDepth;
        return;
    }
    m_writerMutex.lock();
    for (;;) {
        m_writing.store(true);
        if (m_readers.load() == 0)
            break;
        // Readers are inside; a reader that met the flag meanwhile may come in once it is gone
        // (one that holds a read lock already and reads again must not wait for this writer).
        m_writing.store(false);
        WakeWaiters();
        WaitForNoReaders();
    }
    m_writer.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_writeDepth = 1;
}

void CReadWriteLock::UnlockWrite()
{
    if (--m_writeDepth > 0)
        return;
    m_writer.store(std::thread::id(), std::memory_order_relaxed);
    m_writing.store(false);
    WakeWaiters();
    m_writerMutex.unlock();
}

void CReadWriteLock::WakeWaiters()
{
    if (m_waiting.load() == 0)
        return;
    // Taken so that a waiter between its check and its wait cannot miss the notice.
    std::lock_guard wait(m_waitMutex);
    m_changed.notify_all();
}

void CReadWriteLock::WaitForNoReaders()
{
    std::unique_lock wait(m_waitMutex);
    m_waiting.fetch_add(1);
    m_changed.wait(wait, [this] { return m_readers.load() == 0; });
    m_waiting.fetch_sub(1);
}

void CReadWriteLock::WaitForNoWriter()
{
    std::unique_lock wait(m_waitMutex);
    m_waiting.fetch_add(1);
    m_changed.wait(wait, [this] { return !m_writing.load(); });
    m_waiting.fetch_sub(1);
}

CReadLockGuard::CReadLockGuard(CReadWriteLock& lock, bool acquire)
    : m_lock(&lock)
    , m_locked(acquire)
{
    if (m_locked)
        m_lock->LockRead();
}

CReadLockGuard::~CReadLockGuard()
{
    if (m_locked)
        m_lock->UnlockRead();
}

CWriteLockGuard::CWriteLockGuard(CReadWriteLock& lock, bool acquire)
    : m_lock(&lock)
    , m_locked(acquire)
{
    if (m_locked)
        m_lock->LockWrite();
}

CWriteLockGuard::~CWriteLockGuard()
{
    if (m_locked)
        m_lock->UnlockWrite();
}
