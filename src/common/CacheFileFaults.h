#pragma once

// The caches the program keeps on disk beside its work (tag and comment caches, tag icons) are
// written in the background, at the login, at searches and by the periodic update. On a full
// disk or in a data folder the agent may not write, every one of them fails, file after file;
// the program goes on without them. The writer logs each file; the agent hears of it once per
// cause and run of the program, without a path, from the notice this class calls.

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>

class CCacheFileFaults
{
public:
    enum class ECause
    {
        DiskFull,
        NoAccess,  // no right to write, or a read-only file system
        Other
    };
    using Notice = std::function<void(ECause)>;

    // The faults of this process's caches.
    static CCacheFileFaults& Process();

    static ECause CauseOf(int errorNumber);

    // Called, on the reporting thread, with the first fault of each cause.
    void SetNotice(Notice notice);
    // A cache file failed with the system error. True when it is the first of its cause since
    // the start (or `Forget`) with a notice set: the notice was called.
    bool Report(int errorNumber);
    // Each cause is told again once (tests; a new run of the program starts so).
    void Forget();

private:
    static constexpr std::size_t kCauseCount = 3;

    std::mutex m_mutex;
    Notice m_notice;
    std::array<bool, kCauseCount> m_told{};
};
