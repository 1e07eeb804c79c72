/*
 * Sends one message to the running instance over a Unix socket and reports whether it was taken.
 * HandOver encodes the request once and then makes up to three attempts by default; each opens its
 * own connection, checks the peer's user, sends the request and waits for one answer byte. Only an
 * attempt that connected but got no answer is repeated; a delivery, a refusal or a missing
 * receiver ends the loop at once.
 */
#include "common/HandOverClient.h"

#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <span>
#include <thread>

#include "platform/CodePage.h"
#include "platform/PosixFile.h"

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

// Sending the request and waiting for its answer each get the acknowledgement's patience.
SocketDeadline After(std::chrono::milliseconds patience)
{
    return std::chrono::steady_clock::now() + patience;
}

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
    // A short or failed read falls through to random_device, which fills every byte anew.
    if (::getrandom(id.data(), id.size(), 0) == static_cast<ssize_t>(id.size()))
        return id;
    std::random_device random;
    for (unsigned char& byte : id)
        byte = static_cast<unsigned char>(random());
    return id;
}

CHandOverClient::EResult CHandOverClient::HandOver(UINT message, const CString& text) const
{
    // Encoded once, before the loop: every retry must carry the same id, or the receiver would
    // take it for a new message and deliver it again.
    const std::string request = handover::EncodeRequest(NewRequestId(), message, WideToUtf8(text.Std()));
    // With the default timings, three attempts of up to 5 s sending and 5 s waiting plus two
    // pauses of 200 ms come to 30.4 s at most, connecting not counted.
    for (int attempt = 0; attempt < m_timings.attempts; ++attempt) {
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
    return EResult::Unconfirmed;
}

CHandOverClient::EAttempt CHandOverClient::Attempt(const std::string& request) const
{
    const CConnection connection(Connect());
    if (connection.Fd() < 0)
        return EAttempt::NoReceiver;
    // Must stay ahead of SendAll, as the text cannot be taken back once it is sent.
    if (!IsSameUser(connection.Fd()))
        return EAttempt::NoReceiver;
    // A broken send does not prove that nothing arrived, so it counts as unanswered and is
    // retried.
    if (!SendAll(connection.Fd(), request, After(m_timings.ackTimeout)))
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
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

CHandOverClient::EAttempt CHandOverClient::AwaitAck(int connection) const
{
    char ack = 0;
    if (!RecvAll(connection, std::as_writable_bytes(std::span(&ack, 1)), After(m_timings.ackTimeout)))
        return EAttempt::NoAnswer;
    // Any byte other than AckDelivered counts as a refusal.
    return ack == handover::AckDelivered ? EAttempt::Delivered : EAttempt::Refused;
}
