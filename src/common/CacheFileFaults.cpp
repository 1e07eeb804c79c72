#include "common/CacheFileFaults.h"

#include <cerrno>

CCacheFileFaults& CCacheFileFaults::Process()
{
    static CCacheFileFaults faults;
    return faults;
}

CCacheFileFaults::ECause CCacheFileFaults::CauseOf(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return ECause::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return ECause::NoAccess;
    default:
        return ECause::Other;
    }
}

void CCacheFileFaults::SetNotice(Notice notice)
{
    std::lock_guard lock(m_mutex);
    m_notice = std::move(notice);
}

bool CCacheFileFaults::Report(int errorNumber)
{
    const ECause cause = CauseOf(errorNumber);
    Notice notice;
    {
        std::lock_guard lock(m_mutex);
        bool& told = m_told[static_cast<std::size_t>(cause)];
        // Without a notice nobody has been told: the first fault after one is set still is.
        if (told || !m_notice)
            return false;
        told = true;
        notice = m_notice;
    }
    // Outside the lock: the notice may report again, or wait for the window side.
    notice(cause);
    return true;
}

void CCacheFileFaults::Forget()
{
    std::lock_guard lock(m_mutex);
    m_told.fill(false);
}
