#include "export/TcpExportChannel.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "common/TextHelpers.h"
#include "platform/PosixFile.h"

namespace {

class CSocketHandle
{
public:
    explicit CSocketHandle(int fd)
        : m_fd(fd)
    { }
    ~CSocketHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CSocketHandle(const CSocketHandle&) = delete;
    CSocketHandle& operator=(const CSocketHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

constexpr std::chrono::milliseconds kAcknowledgementPoll{5};

int RemainingMs(SocketDeadline deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 60000));
}

// Whether the client's side has not yet acknowledged every byte of the record and its end.
bool PartOfTheRecordUnacknowledged(int socket)
{
    int unacknowledged = 0;
    return ::ioctl(socket, SIOCOUTQ, &unacknowledged) != 0 || unacknowledged > 0;
}

// The error the connection holds (a reset), 0 when none.
int PendingError(int socket)
{
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
        return errno;
    return pending;
}

STcpExportResult Failure(STcpExportResult::EStatus status, int error)
{
    STcpExportResult result;
    result.status = status;
    result.systemError = error;
    return result;
}

}  // namespace

STcpEncoding CTcpExportChannel::Encode(const CString& record, EAnsiCodePage codePage)
{
    STcpEncoding encoding;
    const std::wstring_view text(record.GetString(), static_cast<std::size_t>(record.GetLength()));
    encoding.bytes = WideToCodePage(text, codePage);
    // A character the code page lacks comes back as something else: find those.
    const std::wstring back = CodePageToWide(encoding.bytes, codePage);
    for (std::size_t i = 0; i < text.size() && i < back.size(); ++i) {
        if (text[i] != back[i] && encoding.unrepresentable.find(text[i]) == std::wstring::npos)
            encoding.unrepresentable += text[i];
    }
    if (back.size() != text.size() && encoding.unrepresentable.empty())
        encoding.unrepresentable += L'\xFFFD';
    return encoding;
}

STcpExportResult CTcpExportChannel::Send(int port, const std::string& bytes, std::chrono::milliseconds timeout)
{
    const SocketDeadline deadline = std::chrono::steady_clock::now() + timeout;
    CSocketHandle socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Get() < 0)
        return Failure(STcpExportResult::EStatus::ConnectFailed, errno);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (port <= 0 || port > 65535 ||
        ::connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return Failure(STcpExportResult::EStatus::ConnectFailed, port <= 0 || port > 65535 ? EINVAL : errno);
    if (!SendAll(socket.Get(), bytes, deadline)) {
        const int error = errno;
        return Failure(
            error == ETIMEDOUT ? STcpExportResult::EStatus::TimedOut : STcpExportResult::EStatus::SendFailed, error);
    }
    // The end of the record: a client that is gone already makes this fail.
    if (::shutdown(socket.Get(), SHUT_WR) != 0)
        return Failure(STcpExportResult::EStatus::SendFailed, errno);
    // The client's answer: the first bytes it sends, its close, or its reset.
    pollfd waiting{socket.Get(), POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, RemainingMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Failure(STcpExportResult::EStatus::SendFailed, errno);
        if (ready == 0) {
            if (std::chrono::steady_clock::now() >= deadline)
                return Failure(STcpExportResult::EStatus::TimedOut, ETIMEDOUT);
            continue;
        }
        break;
    }
    STcpExportResult result;
    char answer[kAnswerLimit];
    const ssize_t got = ::recv(socket.Get(), answer, sizeof answer, 0);
    // A client that closed or reset the connection before it had read the whole record makes
    // its system reset the connection: the record did not arrive.
    if (got < 0)
        return Failure(STcpExportResult::EStatus::SendFailed, errno);
    result.answer.assign(answer, static_cast<std::size_t>(got));
    // The answer or the close may come before the acknowledgement of the record's last bytes:
    // wait for it, or for the reset that says the client dropped them.
    for (;;) {
        if (const int error = PendingError(socket.Get()); error != 0)
            return Failure(STcpExportResult::EStatus::SendFailed, error);
        if (!PartOfTheRecordUnacknowledged(socket.Get()))
            return result;
        if (std::chrono::steady_clock::now() >= deadline)
            return Failure(STcpExportResult::EStatus::TimedOut, ETIMEDOUT);
        std::this_thread::sleep_for(kAcknowledgementPoll);
    }
}

CString CTcpExportChannel::SystemErrorText(int systemError)
{
    CString text;
    Utf8ToCString(std::strerror(systemError), text);
    return text;
}
