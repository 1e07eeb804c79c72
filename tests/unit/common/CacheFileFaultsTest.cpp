// The faults of the caches on disk: the system errors each cause stands for, and the agent told
// once per cause however many files and threads fail.
#include "common/CacheFileFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using ECause = CCacheFileFaults::ECause;

// Full disk and used-up quota share one cause, as do the three refusals of access. Any other
// number tested here, even 0, falls to Other instead of being rejected.
TEST(CacheFileFaultsTest, EachSystemErrorHasTheCauseTheAgentIsToldOf)
{
    struct Case
    {
        int errorNumber;
        ECause cause;
    };
    const Case cases[] = {
        {ENOSPC, ECause::DiskFull},
        {EDQUOT, ECause::DiskFull},
        {EACCES, ECause::NoAccess},
        {EPERM, ECause::NoAccess},
        {EROFS, ECause::NoAccess},
        {EIO, ECause::Other},
        {ENOENT, ECause::Other},
        {0, ECause::Other},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CCacheFileFaults::CauseOf(test.errorNumber), test.cause) << test.errorNumber;
}

TEST(CacheFileFaultsTest, EachCauseIsToldOnceHoweverManyFilesFailOnHoweverManyThreads)
{
    CCacheFileFaults faults;
    std::mutex mutex;
    std::vector<ECause> told;
    // The notice may run on any of the reporting threads, so the list is guarded by a mutex.
    faults.SetNotice([&](ECause cause) {
        std::lock_guard lock(mutex);
        told.push_back(cause);
    });

    std::vector<std::thread> writers;
    for (int writer = 0; writer < 8; ++writer) {
        // Eight threads with 50 reports each make 400, half ENOSPC and half EDQUOT. Both mean
        // DiskFull, so one notice is expected in all.
        writers.emplace_back([&faults] {
            for (int file = 0; file < 50; ++file)
                faults.Report(file % 2 == 0 ? ENOSPC : EDQUOT);
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(told, std::vector<ECause>{ECause::DiskFull});

    // Another cause is news; the same ones again are not.
    EXPECT_TRUE(faults.Report(EROFS));
    // EACCES has the same cause as the EROFS just told, and DiskFull was told by the threads, so
    // both return false.
    EXPECT_FALSE(faults.Report(EACCES));
    EXPECT_FALSE(faults.Report(ENOSPC));
    EXPECT_TRUE(faults.Report(EIO));
    EXPECT_EQ(told, (std::vector<ECause>{ECause::DiskFull, ECause::NoAccess, ECause::Other}));

    // Forgetting clears the causes already told but keeps the listener: ENOSPC is news again and
    // becomes the fourth entry.
    faults.Forget();
    EXPECT_TRUE(faults.Report(ENOSPC));
    EXPECT_EQ(told.size(), 4u);
}

TEST(CacheFileFaultsTest, AFaultWithNobodyToTellIsToldToTheFirstWhoListens)
{
    CCacheFileFaults faults;
    // Without a listener the cause is not marked as told; otherwise the same report after
    // SetNotice would be swallowed.
    EXPECT_FALSE(faults.Report(ENOSPC));
    int told = 0;
    faults.SetNotice([&told](ECause) { ++told; });
    EXPECT_TRUE(faults.Report(ENOSPC));
    EXPECT_FALSE(faults.Report(ENOSPC));
    EXPECT_EQ(told, 1);
}

}  // namespace
