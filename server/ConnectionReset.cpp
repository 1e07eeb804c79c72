/*
 * Cuts a request's TCP connection with a reset instead of an orderly close. The socket's
 * descriptor comes from the TLS object or, for plain connections, from matching the port pair to
 * an inode in /proc and the inode to an open descriptor. That descriptor is then replaced, which
 * closes the socket under it.
 */
#include "server/ConnectionReset.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// "0100007F:B34A" -> 0xB34A
int PortOf(const std::string& hexAddress)
{
    const size_t colon = hexAddress.find(':');
    if (colon == std::string::npos)
        return -1;
    try {
        return std::stoi(hexAddress.substr(colon + 1), nullptr, 16);
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace

bool CConnectionReset::Drop(const httplib::Request& request)
{
    const int fd = FindSocket(request);
    if (fd < 0)
        return false;
    // Lingering switched on with zero seconds makes the closing send a reset and discard unsent
    // data.
    const linger resetOnClose{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose);
    // The descriptor number stays occupied by /dev/null, so the server's own later close does not
    // hit a file that has meanwhile been given the same number.
    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return false;
    // dup2 swaps the descriptor atomically; the socket's last reference goes with it.
    const bool dropped = dup2(devNull, fd) == fd;
    close(devNull);
    return dropped;
}

int CConnectionReset::FindSocket(const httplib::Request& request)
{
    if (request.ssl)
        return SSL_get_fd(request.ssl);
    const std::string inode = SocketInode(request.local_port, request.remote_port);
    return inode.empty() ? -1 : DescriptorOf("socket:[" + inode + "]");
}

// Both ports are needed: a client in this same process holds the mirror image
// of the connection.
std::string CConnectionReset::SocketInode(int localPort, int remotePort)
{
    // A server listening on IPv6 has its IPv4 connections in the second table.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);  // column titles
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
            // The inode is the tenth column; the queue and timer pairs are each joined by a colon
            // and read as one field.
            fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
            if (PortOf(local) == localPort && PortOf(remote) == remotePort)
                return inode;
        }
    }
    return {};
}

int CConnectionReset::DescriptorOf(const std::string& socketName)
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        // A descriptor closed during the scan gives an empty link, which matches nothing, so the
        // search goes on.
        if (std::filesystem::read_symlink(entry.path(), linkError).string() != socketName)
            continue;
        try {
            return std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            return -1;
        }
    }
    return -1;
}
