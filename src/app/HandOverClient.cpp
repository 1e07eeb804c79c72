/*
 * Passes one message with its text to a receiver listening on a Unix socket and reports whether
 * the receiver confirmed it. HandOver encodes the request and makes a limited number of attempts,
 * each on a connection of its own: connect, compare the peer's user, send all bytes, wait for a
 * one-byte answer. A missing or refusing receiver ends the loop at once, while silence leads to a
 * pause and another attempt. The socket path and the timings are fixed at construction, and no
 * state is kept between calls.
 */
#include "app/HandOverClient.h"

#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <thread>

#include "platform/CodePage.h"

namespace {

// Closes the connection of one attempt whichever way it ends.
class CConnection
{
public:
    explicit CConnection(int fd)
        : m_fd(fd)
    { }
    ~CConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

}  // namespace

CHandOverClient::CHandOverClient(std::filesystem::path socketPath)
    : CHandOverClient(std::move(socketPath), STimings())
{ }

CHandOverClient::CHandOverClient(std::filesystem::path socketPath, STimings timings)
    : m_socketPath(std::move(socketPath))
    , m_timings(timings)
{ }

handover::RequestId CHandOverClient::NewRequestId()
{
    handover::RequestId id{};
    if (::getrandom(id.data(), id.size(), 0) == static_cast<ssize_t>(id.size()))
        return id;
    // Reached when getrandom fails or fills only part of the id; every byte is then drawn anew,
    // keeping the low eight bits of each draw.
    std::random_device random;
    for (unsigned char& byte : id)
        byte = static_cast<unsigned char>(random());
    return id;
}

CHandOverClient::EResult CHandOverClient::HandOver(UINT message, const CString& text) const
{
    // Encoded once, before the loop, so that every retry carries the same request id and the same
    // bytes.
    const std::string request = handover::EncodeRequest(NewRequestId(), message, WideToUtf8(text.Std()));
    for (int attempt = 0; attempt < m_timings.attempts; ++attempt) {
        // The pause lies between attempts only: three attempts make at most two pauses, and the
        // first starts at once.
        if (attempt > 0)
            std::this_thread::sleep_for(m_timings.retryPause);
        switch (Attempt(request)) {
        case EAttempt::Delivered:
            return EResult::Delivered;
        case EAttempt::Refused:
        case EAttempt::NoReceiver:
            // Also on a retry: a receiver that is gone took its queue with it, so nothing of an
            // earlier attempt can still arrive.
            return EResult::NoReceiver;
        case EAttempt::NoAnswer:
            break;
        }
    }
    // No attempt got an answer, so the message may or may not have arrived; an attempt count of
    // zero also ends here.
    return EResult::Unconfirmed;
}

CHandOverClient::EAttempt CHandOverClient::Attempt(const std::string& request) const
{
    const CConnection connection(Connect());
    if (connection.Fd() < 0)
        return EAttempt::NoReceiver;
    if (!IsSameUser(connection.Fd()))
        return EAttempt::NoReceiver;
    // A failed send counts as silence rather than as a missing receiver, because part of the
    // request may already be on its way.
    if (!SendAll(connection.Fd(), request))
        return EAttempt::NoAnswer;
    return AwaitAck(connection.Fd());
}

int CHandOverClient::Connect() const
{
    sockaddr_un address{};
    if (!handover::MakeAddress(m_socketPath, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    int result;
    do {
        result = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool CHandOverClient::IsSameUser(int connection)
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    // The kernel supplies the peer's user id, so the receiver cannot simply claim one. A failed
    // query counts as a different user.
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

bool CHandOverClient::SendAll(int connection, const std::string& bytes) const
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        pollfd waiting{connection, POLLOUT, 0};
        // The time limit applies to each wait, not to the whole transfer, and starts afresh after
        // a signal interrupts the poll.
        const int ready = ::poll(&waiting, 1, static_cast<int>(m_timings.ackTimeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could end the
        // process. The call may take fewer bytes than offered, hence the running offset.
        const ssize_t sent = ::send(connection, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        done += static_cast<std::size_t>(sent);
    }
    return true;
}

CHandOverClient::EAttempt CHandOverClient::AwaitAck(int connection) const
{
    for (;;) {
        pollfd waiting{connection, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(m_timings.ackTimeout.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return EAttempt::NoAnswer;
        char ack = 0;
        const ssize_t got = ::recv(connection, &ack, 1, 0);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes mean the peer closed without answering, which is retried just like a timeout.
        if (got != 1)
            return EAttempt::NoAnswer;
        return ack == handover::AckDelivered ? EAttempt::Delivered : EAttempt::Refused;
    }
}
