// The reader/writer lock with real threads: what must wait waits, what must not does not.

#include "net/ReadWriteLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using namespace std::chrono_literals;

namespace {

// Long enough for a thread that is wrongly let through to show it.
constexpr auto kBlockedFor = 150ms;
constexpr auto kAtMost = 5s;

bool StillBlocked(std::future<void>& future)
{
    return future.wait_for(kBlockedFor) == std::future_status::timeout;
}
bool Finishes(std::future<void>& future)
{
    return future.wait_for(kAtMost) == std::future_status::ready;
}

TEST(ReadWriteLockTest, ReadersShareTheLockAndAWriterWaitsForAllOfThem)
{
    CReadWriteLock lock;
    lock.LockRead();
    auto secondReader = std::async(std::launch::async, [&] { lock.LockRead(); });
    ASSERT_TRUE(Finishes(secondReader)) << "a reader waited for another reader";

    auto writer = std::async(std::launch::async, [&] {
        lock.LockWrite();
        lock.UnlockWrite();
    });
    EXPECT_TRUE(StillBlocked(writer));
    lock.UnlockRead();
    EXPECT_TRUE(StillBlocked(writer)) << "the writer got in while one reader was still inside";
    lock.UnlockRead();
    EXPECT_TRUE(Finishes(writer));
}

TEST(ReadWriteLockTest, AWriterKeepsReadersAndOtherWritersOut)
{
    CReadWriteLock lock;
    lock.LockWrite();
    auto reader = std::async(std::launch::async, [&] {
        lock.LockRead();
        lock.UnlockRead();
    });
    auto otherWriter = std::async(std::launch::async, [&] {
        lock.LockWrite();
        lock.UnlockWrite();
    });
    EXPECT_TRUE(StillBlocked(reader));
    EXPECT_TRUE(StillBlocked(otherWriter));
    lock.UnlockWrite();
    EXPECT_TRUE(Finishes(reader));
    EXPECT_TRUE(Finishes(otherWriter));
}

TEST(ReadWriteLockTest, TheWritingThreadMayAlsoReadAndWriteAgain)
{
    CReadWriteLock lock;
    auto nested = std::async(std::launch::async, [&] {
        lock.LockWrite();
        lock.LockRead();
        lock.UnlockRead();
        lock.LockWrite();
        lock.UnlockWrite();
        lock.UnlockWrite();
    });
    ASSERT_TRUE(Finishes(nested));
    // Everything was given back: another thread gets the write lock at once.
    auto writer = std::async(std::launch::async, [&] {
        lock.LockWrite();
        lock.UnlockWrite();
    });
    EXPECT_TRUE(Finishes(writer));
}

// A store's query may call another query of the same store while it holds the read lock: the
// second read must not wait for a writer that itself waits for the first one.
TEST(ReadWriteLockTest, AReaderReadsAgainWhileAWriterWaits)
{
    CReadWriteLock lock;
    std::promise<void> firstRead;
    std::promise<void> writerWaits;
    auto reader = std::async(std::launch::async, [&] {
        CReadLockGuard outer(lock, true);
        firstRead.set_value();
        writerWaits.get_future().wait();
        for (int i = 0; i < 1000; ++i)
            CReadLockGuard inner(lock, true);
    });
    firstRead.get_future().wait();
    auto writer = std::async(std::launch::async, [&] { CWriteLockGuard write(lock, true); });
    EXPECT_TRUE(StillBlocked(writer));
    writerWaits.set_value();
    EXPECT_TRUE(Finishes(reader)) << "a nested read waited for the writer";
    EXPECT_TRUE(Finishes(writer));
}

TEST(ReadWriteLockTest, GuardsReleaseOnlyWhatTheyTook)
{
    CReadWriteLock lock;
    {
        CWriteLockGuard write(lock, true);
        CReadLockGuard readInsideWrite(lock, true);
    }
    lock.LockRead();
    {
        // Built without taking the lock: leaving the scope must not release the read lock held
        // above, nor a write lock nobody took.
        CReadLockGuard notTakenRead(lock, false);
        CWriteLockGuard notTakenWrite(lock, false);
    }
    auto writer = std::async(std::launch::async, [&] { CWriteLockGuard write(lock, true); });
    EXPECT_TRUE(StillBlocked(writer)) << "a guard that took nothing released the read lock";
    lock.UnlockRead();
    EXPECT_TRUE(Finishes(writer));
}

TEST(ReadWriteLockTest, ManyReadersAndWritersKeepTheDataConsistent)
{
    CReadWriteLock lock;
    long long first = 0;
    long long second = 0;  // always equal to first for anybody holding a lock
    std::atomic<bool> torn{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                CWriteLockGuard write(lock, true);
                ++first;
                ++second;
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                CReadLockGuard read(lock, true);
                if (first != second)
                    torn = true;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(torn);
    EXPECT_EQ(first, 4 * 2000);
}

}  // namespace
