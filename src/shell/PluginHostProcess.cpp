/*
 * Starts a child process with one end of a socket pair, exchanges packets with it and records how
 * it ended. Start fills m_child and m_socket; Send and ReadPacket use the socket until End closes
 * it, after which they fail at once. Packets read are queued in m_arrived, where WaitForAnswer
 * picks out one answer and Receive takes the rest in order. A broken socket or an unreadable
 * packet calls End from inside these methods, so callers learn of it through HasEnded.
 */
#include "shell/PluginHostProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace {

// A host whose end of the pair closed is usually dying: it is given this long to be reaped by
// its own end before it is killed, so that the log can tell its signal.
constexpr auto kOwnEndPatience = std::chrono::milliseconds(200);
constexpr auto kReapStep = std::chrono::milliseconds(5);

// The status of the child when it ended within `patience`.
std::optional<int> ReapWithin(pid_t child, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        int status = 0;
        // WNOHANG makes this a poll: 0 means the child still runs. It comes before the deadline
        // check, so even a patience of zero makes one attempt.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child)
            return status;
        if (done < 0 && errno != EINTR)
            return std::nullopt;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kReapStep);
    }
}

// The host's end as a descriptor that is not HostDescriptor itself: the spawn's dup2 onto an
// equal descriptor would keep its close-on-exec flag.
int AwayFromHostDescriptor(int descriptor)
{
    if (descriptor != CPluginHostProcess::HostDescriptor)
        return descriptor;
    // Takes the lowest free descriptor from 4 up, so that the dup2 in the child really copies and
    // the copy on 3 stays open across the exec.
    const int moved = fcntl(descriptor, F_DUPFD_CLOEXEC, CPluginHostProcess::HostDescriptor + 1);
    close(descriptor);
    return moved;
}

}  // namespace

std::string CPluginHostProcess::DescribeStatus(int status)
{
    if (WIFEXITED(status))
        return "the host ended with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // The name comes without its prefix ("SEGV" for 11) and is null for a number without one,
        // in which case the text gives the number alone.
        const char* name = sigabbrev_np(signal);
        return "the host died of signal " + std::to_string(signal) +
            (name != nullptr ? std::string(" (SIG") + name + ")" : std::string());
    }
    return "the host ended with status " + std::to_string(status);
}

bool CPluginHostProcess::Start(const std::filesystem::path& program, const std::filesystem::path& library)
{
    if (access(program.c_str(), X_OK) != 0) {
        // Nothing has been started yet, so End finds neither socket nor child and only records the
        // text.
        End("no host program " + program.string());
        return false;
    }
    int ends[2] = {-1, -1};
    // SOCK_SEQPACKET keeps packet boundaries, so one send is one recv. Close-on-exec keeps both
    // ends out of programs started later, which could otherwise hold the pair open.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        End(std::string("no socket pair: ") + std::strerror(errno));
        return false;
    }
    const int hostEnd = AwayFromHostDescriptor(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, hostEnd, HostDescriptor);
    std::string programText = program.string();
    std::string libraryText = library.string();
    std::string descriptor = std::to_string(HostDescriptor);
    // The entries point into the three strings above, which must stay alive and unchanged until
    // posix_spawn returns.
    std::vector<char*> argv{programText.data(), libraryText.data(), descriptor.data(), nullptr};
    pid_t child = -1;
    const int error = posix_spawn(&child, programText.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its copy of the host's end: while that stayed open, the host's death
    // would not show as a closed connection.
    close(hostEnd);
    // Stored before the error check so that End closes it when the spawn failed.
    m_socket = ends[0];
    if (error != 0) {
        End(std::string("the host did not start: ") + std::strerror(error));
        return false;
    }
    m_child = child;
    return true;
}

bool CPluginHostProcess::Send(const SPluginHostMessage& message)
{
    if (m_ended)
        return false;
    const std::string packet = PluginHostProtocol::Encode(message);
    // A message too large for a packet is refused without ending the host.
    if (packet.empty())
        return false;
    for (;;) {
        // MSG_NOSIGNAL turns a write to a closed pair into an error instead of a SIGPIPE that
        // would end this process; MSG_DONTWAIT turns a full pair into EAGAIN instead of a wait.
        if (send(m_socket, packet.data(), packet.size(), MSG_DONTWAIT | MSG_NOSIGNAL) ==
            static_cast<ssize_t>(packet.size()))
            return true;
        if (errno == EINTR)
            continue;
        // A host that reads nothing any more fills the pair: it counts as stuck.
        End(errno == EAGAIN || errno == EWOULDBLOCK ? "the host takes no more messages"
                                                    : std::string("the host is gone: ") + std::strerror(errno));
        return false;
    }
}

bool CPluginHostProcess::ReadPacket(int timeoutMs)
{
    if (m_ended)
        return false;
    pollfd ready{m_socket, POLLIN, 0};
    const int polled = poll(&ready, 1, timeoutMs);
    if (polled == 0 || (polled < 0 && errno == EINTR))
        return false;
    std::string packet(PluginHostProtocol::MaxPacket + 1, '\0');
    // MSG_TRUNC returns the packet's real length even when the buffer is smaller: a packet of
    // 70000 bytes gives 70000, fails the size check below and ends the host.
    const ssize_t size = recv(m_socket, packet.data(), packet.size(), MSG_DONTWAIT | MSG_TRUNC);
    if (size < 0 && (errno == EAGAIN || errno == EINTR))
        return false;
    if (size <= 0) {
        End("the host closed its end");
        return false;
    }
    packet.resize(static_cast<std::size_t>(std::min<ssize_t>(size, static_cast<ssize_t>(packet.size()))));
    std::optional<SPluginHostMessage> message = static_cast<std::size_t>(size) <= PluginHostProtocol::MaxPacket
        ? PluginHostProtocol::Decode(packet)
        : std::nullopt;
    if (!message) {
        End("the host sent an unreadable message of " + std::to_string(size) + " bytes");
        return false;
    }
    m_arrived.push_back(std::move(*message));
    return true;
}

std::vector<SPluginHostMessage> CPluginHostProcess::Receive()
{
    // Stops when nothing is waiting or the host has ended. Messages queued before the end are
    // still handed out.
    while (ReadPacket(0)) {
    }
    std::vector<SPluginHostMessage> messages(
        std::make_move_iterator(m_arrived.begin()), std::make_move_iterator(m_arrived.end()));
    m_arrived.clear();
    return messages;
}

std::optional<std::int32_t> CPluginHostProcess::WaitForAnswer(
    std::uint32_t sequence, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // The queue is searched before the time and end checks, because an earlier read may
        // already have stored the answer. Erasing just this entry keeps the others in order.
        for (auto it = m_arrived.begin(); it != m_arrived.end(); ++it) {
            if (it->kind == SPluginHostMessage::EKind::Answer && it->sequence == sequence) {
                const std::int32_t result = it->result;
                m_arrived.erase(it);
                return result;
            }
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (m_ended || left.count() <= 0)
            return std::nullopt;
        // The result is not needed: after a different message, a timeout or an end, the loop looks
        // again with the time that is left.
        ReadPacket(static_cast<int>(left.count()));
    }
}

void CPluginHostProcess::End(const std::string& why)
{
    if (m_socket >= 0) {
        close(m_socket);
        m_socket = -1;
    }
    std::string text = why;
    if (m_child > 0) {
        std::optional<int> status = ReapWithin(m_child, kOwnEndPatience);
        if (status) {
            // The child's own status tells more than the caller's reason: "the host closed its
            // end" becomes "the host died of signal 11 (SIGSEGV)". After the kill below the reason
            // stays, since SIGKILL would only describe this side's act.
            text = DescribeStatus(*status);
        } else {
            kill(m_child, SIGKILL);
            waitpid(m_child, nullptr, 0);
        }
        m_child = -1;
    }
    // The first end text is kept; a later call, such as Stop from the destructor, does not replace
    // it.
    if (!m_ended) {
        m_ended = true;
        m_endText = text;
    }
}

void CPluginHostProcess::Stop(const std::string& why)
{
    if (m_child > 0) {
        // Asked to go: no waiting for its own end.
        kill(m_child, SIGKILL);
        // Reaping here and clearing m_child lets End skip its patience and keep `why` as the text.
        waitpid(m_child, nullptr, 0);
        m_child = -1;
    }
    End(why);
}
