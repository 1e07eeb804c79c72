#pragma once

// Many readers at once, or one writer alone, for data that the UI thread reads while request
// workers replace it. A thread that holds the write lock may also take read locks (and the
// write lock again); a thread that holds only a read lock must not ask for the write lock, as
// it would wait for itself. Writers get no fairness: a steady stream of readers can keep one
// waiting.

#include <condition_variable>
#include <mutex>

class CReadWriteLock
{
public:
    CReadWriteLock() = default;
    CReadWriteLock(const CReadWriteLock&) = delete;
    CReadWriteLock& operator=(const CReadWriteLock&) = delete;

    void LockRead();
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

private:
    void WaitForNoReaders();

    // Held briefly by a reader to count itself, and for the whole time by a writer.
    std::recursive_mutex m_gate;
    // Guards the reader count and carries the "no readers left" signal to a waiting writer.
    std::mutex m_countMutex;
    std::condition_variable m_noReaders;
    int m_readers = 0;
};

class CReadLockGuard
{
public:
    CReadLockGuard(CReadWriteLock& lock, bool acquire);
    ~CReadLockGuard();
    CReadLockGuard(const CReadLockGuard&) = delete;
    CReadLockGuard& operator=(const CReadLockGuard&) = delete;

private:
    CReadWriteLock* m_lock;
    bool m_locked;
};

class CWriteLockGuard
{
public:
    CWriteLockGuard(CReadWriteLock& lock, bool acquire);
    ~CWriteLockGuard();
    CWriteLockGuard(const CWriteLockGuard&) = delete;
    CWriteLockGuard& operator=(const CWriteLockGuard&) = delete;

private:
    CReadWriteLock* m_lock;
    bool m_locked;
};
