/*
 * Receives messages over a Unix socket and passes them to a callback, one connection at a time on
 * a single listener thread. Start makes a wake-up pipe, binds the socket and only then starts the
 * thread, which polls both; Stop writes to the pipe, joins the thread, removes the socket file if
 * it is still this server's and closes the descriptors. Each connection goes through Serve, which
 * checks the user and parses the request, and Handle, which delivers it or repeats the answer
 * already given for that id.
 */
#include "common/HandOverServer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <span>
#include <string>

#include "common/ApplicationLog.h"
#include "platform/CodePage.h"
#include "platform/PosixFile.h"

namespace {

// A sender gets this long to deliver its request; a stalled one must not keep the next out.
constexpr std::chrono::milliseconds kRequestPatience{3000};
// Enough to recognise the retries of every sender that may still be waiting for an answer.
constexpr std::size_t kRememberedRequests = 64;
constexpr int kBacklog = 8;

void Log(const CString& text)
{
    WriteApplicationLog(text, false, false);
}

void LogWithError(const wchar_t* format, const std::filesystem::path& path, int error)
{
    CString text;
    text.Format(format, path.string());
    WriteApplicationLogWithError(text, error);
}

void CloseFd(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

}  // namespace

CHandOverServer::CHandOverServer(std::filesystem::path socketPath, Deliver deliver)
    : m_socketPath(std::move(socketPath))
    , m_deliver(std::move(deliver))
{ }

CHandOverServer::~CHandOverServer()
{
    Stop();
}

bool CHandOverServer::Start()
{
    if (IsListening())
        return true;
    int wake[2];
    // Non-blocking, so that the write in Stop cannot hang.
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        LogWithError(L"Hand-over socket %hs: no wake-up pipe.", m_socketPath, errno);
        return false;
    }
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    // Bound before the thread starts, since the thread reads m_listenFd without a lock.
    if (!BindSocket()) {
        CloseDescriptors();
        return false;
    }
    m_thread = std::thread([this] { Listen(); });
    return true;
}

void CHandOverServer::Stop()
{
    // The descriptors stay open until the thread has been joined, because it polls them up to
    // then. Stop must not be called from the delivery callback: that runs on the very thread being
    // joined here.
    if (m_thread.joinable()) {
        const char stop = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeWrite, &stop, 1);
        m_thread.join();
    }
    // Another instance may have published its own socket under the same path by now; removing that
    // one would cut it off.
    if (IsListening() && IsStillOurs())
        ::unlink(m_socketPath.c_str());
    CloseDescriptors();
}

void CHandOverServer::CloseDescriptors()
{
    CloseFd(m_listenFd);
    CloseFd(m_wakeRead);
    CloseFd(m_wakeWrite);
}

bool CHandOverServer::RemoveStaleSocket() const
{
    struct stat info
    { };
    // lstat does not follow a symbolic link, so a link at this path counts as another kind of file
    // and is not replaced. A missing file is the normal case and leaves the path free.
    if (::lstat(m_socketPath.c_str(), &info) != 0)
        return errno == ENOENT;
    // Only a socket is ours to replace; any other file there is left alone.
    if (!S_ISSOCK(info.st_mode)) {
        Log(CString(L"Hand-over socket path is taken by another kind of file: ") + Utf8ToWide(m_socketPath.string()));
        return false;
    }
    return ::unlink(m_socketPath.c_str()) == 0 || errno == ENOENT;
}

bool CHandOverServer::BindSocket()
{
    sockaddr_un address{};
    if (!handover::MakeAddress(m_socketPath, address)) {
        Log(CString(L"Hand-over socket path too long: ") + Utf8ToWide(m_socketPath.string()));
        return false;
    }
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) {
        LogWithError(L"Hand-over socket %hs: no socket.", m_socketPath, errno);
        return false;
    }
    // Two publishers may race for the path; the loser removes the winner's file and binds again,
    // as the last one to publish is meant to get the hand-overs.
    bool bound = false;
    for (int attempt = 0; attempt < 3 && !bound; ++attempt) {
        if (!RemoveStaleSocket())
            return false;
        bound = ::bind(m_listenFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        // Only EADDRINUSE means that somebody took the path between the unlink and the bind; other
        // errors would come back on each attempt.
        if (!bound && errno != EADDRINUSE)
            break;
    }
    // The mode is set before listen, so no connection can be made while the file still has the
    // default permissions.
    if (!bound || ::chmod(m_socketPath.c_str(), 0600) != 0 || ::listen(m_listenFd, kBacklog) != 0) {
        LogWithError(L"Hand-over socket %hs cannot be opened.", m_socketPath, errno);
        return false;
    }
    struct stat info
    { };
    // Inode and device identify the file just bound; IsStillOurs compares them later, as the path
    // alone cannot tell it from a successor's.
    if (::stat(m_socketPath.c_str(), &info) == 0) {
        m_socketInode = info.st_ino;
        m_socketDevice = info.st_dev;
    }
    return true;
}

bool CHandOverServer::IsStillOurs() const
{
    struct stat info
    { };
    return ::lstat(m_socketPath.c_str(), &info) == 0 && info.st_ino == m_socketInode && info.st_dev == m_socketDevice;
}

void CHandOverServer::Listen()
{
    for (;;) {
        pollfd waiting[2] = {{m_listenFd, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(waiting, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // The stop signal is looked at first, so a waiting connection does not delay the end. The
        // byte is never read: the thread leaves at once, and Start makes a new pipe.
        if (waiting[1].revents != 0)
            return;
        const int connection = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        Serve(connection);
        ::close(connection);
    }
}

bool CHandOverServer::IsSameUser(int connection) const
{
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

void CHandOverServer::Serve(int connection)
{
    if (!IsSameUser(connection)) {
        Log(L"Hand-over refused: the sender runs as another user.");
        return;
    }
    // One deadline covers header and text together, so a sender that trickles bytes gets 3 s in
    // all, not 3 s per read.
    const auto deadline = std::chrono::steady_clock::now() + kRequestPatience;
    unsigned char header[handover::HeaderSize];
    if (!RecvAll(connection, std::as_writable_bytes(std::span(header)), deadline))
        return;
    if (std::string_view(reinterpret_cast<const char*>(header), 4) != handover::Magic ||
        handover::ReadU32(header + 4) != handover::Version)
        return;
    handover::RequestId id;
    // The id follows 4 bytes of magic and 4 of version, so it starts at 8; the message is then at
    // 24 and the text length at 28, which fills the 32-byte header.
    std::copy(header + 8, header + 8 + handover::IdSize, id.begin());
    const UINT message = handover::ReadU32(header + 8 + handover::IdSize);
    const std::uint32_t length = handover::ReadU32(header + 12 + handover::IdSize);

    char ack = handover::AckRefused;
    // The length is checked before memory is reserved for it. A longer text is answered with a
    // refusal without being read.
    if (length <= handover::MaxTextBytes) {
        std::string text(length, '\0');
        if (!RecvAll(connection, std::as_writable_bytes(std::span(text)), deadline))
            return;
        ack = Handle(id, message, CString(Utf8ToWide(text)));
    }
    ::send(connection, &ack, 1, MSG_NOSIGNAL);
}

char CHandOverServer::Handle(const handover::RequestId& id, UINT message, const CString& text)
{
    // Refusals are remembered as well, so a retry gets the same answer even if the callback would
    // now accept the message.
    for (const SAnswered& answered : m_answered) {
        if (answered.id == id)
            return answered.ack;
    }
    const char ack = m_deliver && m_deliver(message, text) ? handover::AckDelivered : handover::AckRefused;
    m_answered.push_back({id, ack});
    // The oldest answer goes first; with 64 kept, the 65th new request drops the first one, whose
    // id would then count as new.
    if (m_answered.size() > kRememberedRequests)
        m_answered.pop_front();
    return ack;
}
