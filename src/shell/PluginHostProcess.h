#pragma once

// One running booking-view host (velmora-plugin-host): the process that loads a plug-in library
// and makes its view, so that whatever the plug-in does (crash, abort, hang) ends or stops that
// process and never velmain. The two talk over a SOCK_SEQPACKET pair (shell/PluginHostProtocol.h);
// the host's end is its file descriptor 3.
//
// Nothing here waits on the host without a bound: Receive takes what has arrived, WaitForAnswer
// waits at most the given time. A host that ends, closes its end or sends a packet of another
// form has ended: it is killed when still there, reaped, and EndText says how it went.

#include <sys/types.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shell/PluginHostProtocol.h"

class CPluginHostProcess
{
public:
    // The descriptor the host finds its end of the pair on.
    static constexpr int HostDescriptor = 3;

    CPluginHostProcess() = default;
    ~CPluginHostProcess() { Stop(); }
    CPluginHostProcess(const CPluginHostProcess&) = delete;
    CPluginHostProcess& operator=(const CPluginHostProcess&) = delete;

    // Starts `program <library> 3`; false with the reason in EndText when it could not start.
    bool Start(const std::filesystem::path& program, const std::filesystem::path& library);
    bool IsRunning() const { return m_child > 0; }
    bool HasEnded() const { return m_ended; }
    // How the host ended ("the host died of signal 11 (SIGSEGV)", ...), for the log.
    const std::string& EndText() const { return m_endText; }

    // False when the host is gone or the message does not fit a packet.
    bool Send(const SPluginHostMessage& message);
    // The messages that have arrived, without waiting; notices the host's end.
    std::vector<SPluginHostMessage> Receive();
    // The answer for `sequence` when it comes within `patience`; messages that come meanwhile
    // wait for the next Receive.
    std::optional<std::int32_t> WaitForAnswer(std::uint32_t sequence, std::chrono::milliseconds patience);
    // Ends the host (killed when it still runs) and reaps it. `why` becomes the end text unless
    // it has ended already.
    void Stop(const std::string& why = "stopped by velmain");

    // The text for a child's wait status.
    static std::string DescribeStatus(int status);

private:
    // Reads one packet when one arrives within `timeout` (0: only what is there).
    bool ReadPacket(int timeoutMs);
    void End(const std::string& why);

    pid_t m_child = -1;
    int m_socket = -1;
    bool m_ended = false;
    std::string m_endText;
    std::deque<SPluginHostMessage> m_arrived;
};
