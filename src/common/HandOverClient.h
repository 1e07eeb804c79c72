#pragma once

// A second start's end of the hand-over socket (wire format in common/HandOverProtocol.h): sends
// one window message with its text to the running instance and waits for the acknowledgement.
//
// A request that was sent but not acknowledged (the answer got lost, the receiver was slow) is
// sent again with the same request id, which the receiver recognises, so a retry never delivers
// twice. The receiver must run as the same user (SO_PEERCRED), since the text may carry a login.

#include <chrono>
#include <filesystem>

#include "common/HandOverProtocol.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CHandOverClient
{
public:
    struct STimings
    {
        std::chrono::milliseconds ackTimeout{5000};
        int attempts = 3;
        std::chrono::milliseconds retryPause{200};
    };

    enum class EResult
    {
        Delivered,    // queued for the running instance's main frame
        NoReceiver,   // nobody listens, or the running instance has no main frame to take it
        Unconfirmed,  // a receiver took the connection but never answered; it may have the message
    };

    explicit CHandOverClient(std::filesystem::path socketPath);
    CHandOverClient(std::filesystem::path socketPath, STimings timings);

    EResult HandOver(UINT message, const CString& text) const;

    static handover::RequestId NewRequestId();

private:
    enum class EAttempt
    {
        Delivered,
        Refused,
        NoReceiver,
        NoAnswer,
    };

    EAttempt Attempt(const std::string& request) const;
    int Connect() const;
    static bool IsSameUser(int connection);
    EAttempt AwaitAck(int connection) const;

    std::filesystem::path m_socketPath;
    STimings m_timings;
};
