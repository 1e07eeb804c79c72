#include "net/ReadWriteLock.h"

void CReadWriteLock::LockRead()
{
    std::lock_guard gate(m_gate);
    std::lock_guard count(m_countMutex);
    ++m_readers;
}

void CReadWriteLock::UnlockRead()
{
    std::lock_guard gate(m_gate);
    std::lock_guard count(m_countMutex);
    if (--m_readers == 0)
        m_noReaders.notify_all();
}

void CReadWriteLock::LockWrite()
{
    m_gate.lock();
    for (;;) {
        {
            std::lock_guard count(m_countMutex);
            if (m_readers == 0)
                return;  // holding the gate: readers and other writers stay out
        }
        // Readers that are still inside need the gate to count themselves out.
        m_gate.unlock();
        WaitForNoReaders();
        m_gate.lock();
        // A reader may have come in between; the count is checked again under the gate.
    }
}

void CReadWriteLock::WaitForNoReaders()
{
    std::unique_lock count(m_countMutex);
    m_noReaders.wait(count, [this] { return m_readers == 0; });
}

void CReadWriteLock::UnlockWrite()
{
    m_gate.unlock();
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
