#pragma once

// Many readers at once, or one writer alone, for data that the UI thread reads while request
// workers replace it. A thread that holds the write lock may also take read locks (and the
// write lock again); a thread that holds only a read lock must not ask for the write lock, as
// it would wait for itself. Writers get no fairness: a steady stream of readers can keep one
// waiting.
//
// The grids take a read lock for every row they paint, so a reader that meets no writer
// touches two atomic counters and no mutex; the mutexes are only for waiting.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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
    bool IsWritingThread() const { return m_writer.load(std::memory_order_relaxed) == std::this_thread::get_id(); }
    void WaitForNoReaders();
    void WaitForNoWriter();
    void WakeWaiters();

    // Readers inside (the writing thread's own reads are not counted).
    std::atomic<int> m_readers{0};
    // Set by a writer while it holds the lock and while it looks whether readers are inside;
    // a reader that meets it steps out again until it is cleared.
    std::atomic<bool> m_writing{false};
    std::atomic<std::thread::id> m_writer{};
    int m_writeDepth = 0;  // the writing thread's write locks
    // Serialises the writers for the whole time one holds the lock.
    std::mutex m_writerMutex;
    // Carries "no readers left" to a waiting writer and "no writer" to waiting readers.
    std::mutex m_waitMutex;
    std::condition_variable m_changed;
    std::atomic<int> m_waiting{0};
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
