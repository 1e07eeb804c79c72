#include "platform/Event.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace {

// Milliseconds left of a wait that began at `start`; -1 (poll's "for ever") for INFINITE.
int RemainingMs(DWORD timeoutMs, std::chrono::steady_clock::time_point start)
{
    if (timeoutMs == INFINITE)
        return -1;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    const auto left = static_cast<long long>(timeoutMs) - elapsed.count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the descriptor is readable; false when the time ran out first.
bool PollReadable(int fd, DWORD timeoutMs, std::chrono::steady_clock::time_point start)
{
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, RemainingMs(timeoutMs, start));
        if (ready > 0)
            return true;
        if (ready == 0)
            return false;
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "poll on an event");
    }
}

}  // namespace

CEvent::CEvent(BOOL initiallySignalled, BOOL manualReset)
    : m_fd(::eventfd(initiallySignalled ? 1 : 0, EFD_CLOEXEC | EFD_NONBLOCK))
    , m_manualReset(manualReset != FALSE)
{
    if (m_fd < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
}

CEvent::~CEvent()
{
    ::close(m_fd);
}

BOOL CEvent::SetEvent()
{
    const std::uint64_t one = 1;
    std::lock_guard lock(m_mutex);
    // The counter only saturates after 2^64 - 2 signals without a reset; a full counter is
    // still signalled, so EAGAIN is as good as success.
    const ssize_t written = ::write(m_fd, &one, sizeof one);
    return (written == sizeof one || errno == EAGAIN) ? TRUE : FALSE;
}

BOOL CEvent::ResetEvent()
{
    std::lock_guard lock(m_mutex);
    TakeSignal();
    return TRUE;
}

bool CEvent::Wait(DWORD timeoutMs)
{
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (!PollReadable(m_fd, timeoutMs, start))
            return false;
        {
            std::lock_guard lock(m_mutex);
            if (m_manualReset || TakeSignal())
                return true;
        }
        // Another waiter took this signal of the auto-reset event; wait for the next one.
        if (RemainingMs(timeoutMs, start) == 0)
            return false;
    }
}

bool CEvent::TakeSignal()
{
    std::uint64_t count = 0;
    return ::read(m_fd, &count, sizeof count) == sizeof count;
}
