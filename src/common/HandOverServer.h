#pragma once

// The running instance's end of the hand-over socket (wire format in common/HandOverProtocol.h).
//
// A listener thread accepts one connection at a time, takes requests only from processes of
// the same user (SO_PEERCRED; the socket itself is mode 0600 in the private runtime folder),
// and hands each new request to the delivery callback. The request is acknowledged only after
// the callback has queued it; a repeated request id (a sender that retries because an
// acknowledgement got lost) is acknowledged again without a second delivery, so every
// hand-over reaches the main frame exactly once.
//
// Start replaces a socket file left behind by a crashed instance (or published by another
// instance: the last one to publish gets the hand-overs, as the shared window handle did).
// Stop removes the socket file only while it is still this server's own.

#include <sys/types.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

#include "common/HandOverProtocol.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CHandOverServer
{
public:
    // Runs on the listener thread; returns whether the message was queued for the UI thread.
    using Deliver = std::function<bool(UINT message, const CString& text)>;

    CHandOverServer(std::filesystem::path socketPath, Deliver deliver);
    ~CHandOverServer();
    CHandOverServer(const CHandOverServer&) = delete;
    CHandOverServer& operator=(const CHandOverServer&) = delete;

    // Binds and starts listening; false (with the reason in the application log) when the socket
    // cannot be made.
    bool Start();
    void Stop();
    bool IsListening() const { return m_listenFd >= 0; }
    const std::filesystem::path& SocketPath() const { return m_socketPath; }

private:
    struct SAnswered
    {
        handover::RequestId id;
        char ack;
    };

    bool BindSocket();
    bool RemoveStaleSocket() const;
    void Listen();
    void Serve(int connection);
    bool IsSameUser(int connection) const;
    char Handle(const handover::RequestId& id, UINT message, const CString& text);
    bool IsStillOurs() const;
    void CloseDescriptors();

    std::filesystem::path m_socketPath;
    Deliver m_deliver;
    int m_listenFd = -1;
    int m_wakeRead = -1;
    int m_wakeWrite = -1;
    ino_t m_socketInode = 0;
    dev_t m_socketDevice = 0;
    std::thread m_thread;
    // Listener thread only: the latest requests and their answers.
    std::deque<SAnswered> m_answered;
};
