/*
 * Plays a local client that takes records over loopback TCP, one per connection, and behaves well
 * or badly as the test chooses. One thread runs Serve, which accepts a connection and finishes it
 * in Take or TakeHalf before the next, so others wait in the listen queue. Records go into
 * m_received under m_mutex, then to the log, and m_arrived wakes WaitForRecords. The thread
 * notices m_stop between short polls, which lets the destructor join it.
 */
#include "server/StandInTcpClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

#include "export/ExportPortFiles.h"
#include "server/StandInLog.h"

CStandInTcpClient::CStandInTcpClient(int port)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        throw std::runtime_error("stand-in TCP client: no socket");
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 8) != 0) {
        ::close(m_listener);
        throw std::runtime_error("stand-in TCP client: port " + std::to_string(port) + " cannot be used");
    }
    // With port 0 the system picks the port, so the real number is read back from the socket.
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Serve(); });
}

CStandInTcpClient::~CStandInTcpClient()
{
    // The thread must be gone before its listener and the held connections are closed, or it could
    // still use those descriptors.
    m_stop = true;
    m_thread.join();
    ::close(m_listener);
    for (int connection : m_heldOpen)
        ::close(connection);
}

bool CStandInTcpClient::IsClientDefaultPort(int port)
{
    return port == CExportPortFiles::kSabreDefault || port == CExportPortFiles::kSabreHolidayDefault ||
        port == CExportPortFiles::kBosysDefault || port == CExportPortFiles::kSynccessPort;
}

std::unique_ptr<CStandInTcpClient> CStandInTcpClient::InRange(int first, int last)
{
    for (int port = first; port <= last; ++port) {
        if (IsClientDefaultPort(port))
            continue;
        // A port that cannot be opened is passed over like a default one. The range fails only
        // when no port is left, which is at once when `first` is above `last`.
        try {
            return std::make_unique<CStandInTcpClient>(port);
        } catch (const std::runtime_error&) {
        }
    }
    throw std::runtime_error("stand-in TCP client: no free port in range");
}

void CStandInTcpClient::SetLog(std::shared_ptr<CStandInLog> log)
{
    std::lock_guard lock(m_mutex);
    m_log = std::move(log);
}

std::vector<std::string> CStandInTcpClient::Received() const
{
    std::lock_guard lock(m_mutex);
    return m_received;
}

bool CStandInTcpClient::WaitForRecords(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // Counts all records since the start, not new ones, and checks before waiting, so records
    // already there return true at once.
    return m_arrived.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

void CStandInTcpClient::Serve()
{
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            Take(connection);
    }
}

void CStandInTcpClient::Take(int connection)
{
    // Read once, so a change applies from the next connection on.
    const EBehaviour behaviour = m_behaviour;
    if (behaviour == EBehaviour::CloseMidRecord || behaviour == EBehaviour::ResetMidRecord) {
        TakeHalf(connection, behaviour == EBehaviour::ResetMidRecord);
        return;
    }
    const bool silent = behaviour == EBehaviour::Silent;
    std::string record;
    char buffer[4096];
    for (;;) {
        pollfd waiting{connection, POLLIN, 0};
        if (::poll(&waiting, 1, 100) == 0) {
            if (m_stop)
                break;
            continue;
        }
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        // The client ends the record by closing its sending side; a connection that sent nothing
        // still counts as an empty record.
        if (got <= 0)
            break;
        record.append(buffer, static_cast<std::size_t>(got));
    }
    std::shared_ptr<CStandInLog> log;
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(record);
        // A silent client neither answers nor closes; the connection stays in this list until the
        // destructor closes it.
        if (silent)
            m_heldOpen.push_back(connection);
        log = m_log;
    }
    if (log != nullptr)
        log->Append("record on port " + std::to_string(m_port), record);
    m_arrived.notify_all();
    // The answer follows the storing, so a client that has read "OK" finds its record in
    // Received().
    if (silent)
        return;
    ::send(connection, "OK", 2, MSG_NOSIGNAL);
    ::close(connection);
}

void CStandInTcpClient::TakeHalf(int connection, bool reset)
{
    std::string record;
    char buffer[4096];
    pollfd waiting{connection, POLLIN, 0};
    while (!m_stop && ::poll(&waiting, 1, 100) == 0) {
    }
    // What the first write brought; half of it is read, the rest stays unread.
    const ssize_t available = ::recv(connection, buffer, sizeof buffer, MSG_PEEK);
    // The peek took nothing out: of 11 bytes, 5 are read and 6 stay unread. A single byte is left
    // alone and the record stays empty.
    if (available > 1) {
        const ssize_t got = ::recv(connection, buffer, static_cast<std::size_t>(available / 2), 0);
        if (got > 0)
            record.assign(buffer, static_cast<std::size_t>(got));
    }
    if (reset) {
        // Linger on with zero seconds makes close drop the connection with a reset instead of an
        // orderly end.
        const linger abort{1, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    }
    // With bytes unread, the system resets the connection on a plain close as well.
    ::close(connection);
    std::shared_ptr<CStandInLog> log;
    {
        std::lock_guard lock(m_mutex);
        m_received.push_back(record);
        log = m_log;
    }
    if (log != nullptr)
        log->Append("half a record on port " + std::to_string(m_port) + (reset ? ", reset" : ", closed"), record);
    m_arrived.notify_all();
}
