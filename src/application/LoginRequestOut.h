#pragma once

// The one request of the login that is out over the global request service
// (common/RequestService.h), and the connection's receive timeout while it is out.
//
// The login's answer timer is what ends a request that gets no answer, with its own message
// and log line; so while a request of the login is out, the connection waits for a silent
// server longer than the timer does (the timer's time plus ReceiveTimeoutMargin, never less
// than the connection's own), and gets its own timeout back when the request ends or is
// cancelled.
//
// UI thread only.

#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/WinTypes.h"

class CLoginRequestOut
{
public:
    // How much longer than the answer timer the connection waits for a silent server.
    static constexpr std::chrono::milliseconds ReceiveTimeoutMargin{30000};

    explicit CLoginRequestOut(std::chrono::milliseconds answerTimeout);
    CLoginRequestOut(const CLoginRequestOut&) = delete;
    CLoginRequestOut& operator=(const CLoginRequestOut&) = delete;

    // Sends the request the connection holds, answered to `target`; a request still running
    // ends first, before the connection's settings change under it.
    void Send(HWND target);
    // Whether the request service still runs the request sent last.
    bool IsAlive() const;
    // The request's answer or failure arrived: it is no longer out.
    void End();
    // The request is no longer wanted: it ends now if it still runs.
    void Cancel();

private:
    void RaiseReceiveTimeout();
    void RestoreReceiveTimeout();

    std::chrono::milliseconds m_answerTimeout;
    // The request service's generation of the request sent; -1 when none is out.
    std::intptr_t m_generation = -1;
    // The connection's own receive timeout while a request of the login raises it.
    std::optional<std::chrono::milliseconds> m_savedReceiveTimeout;
};
