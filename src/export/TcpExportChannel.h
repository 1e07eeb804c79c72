#pragma once

// The TCP channel of the Sabre, Sabre Shop Holiday, bosys and Synccess clients: connect to the
// client on the loopback at its port, send the record as 8-bit text in the client's code page,
// end the sending side, and wait for the client's short answer (at most 63 bytes, discarded) or
// its close. The record counts as sent only when every byte of it was written and acknowledged
// and the client did not reset the connection: a client that closes or resets in the middle of
// the record has not got it. The wait is bounded: a client that never answers ends in a time-out.

#include <chrono>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/CodePage.h"

struct STcpEncoding
{
    std::string bytes;
    // The characters the code page cannot hold (each once, in order of appearance); the record
    // is not sent when there is any.
    std::wstring unrepresentable;
};

struct STcpExportResult
{
    enum class EStatus
    {
        Sent,  // the client took the whole record and answered or closed
        ConnectFailed,
        SendFailed,  // writing failed, or the client closed or reset before it took the record
        TimedOut,    // no answer within the time-out
    };
    EStatus status = EStatus::Sent;
    int systemError = 0;  // errno of the failure
    std::string answer;   // what the client answered (at most 63 bytes)
};

class CTcpExportChannel
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};
    static constexpr std::size_t kAnswerLimit = 63;

    static STcpEncoding Encode(const CString& record, EAnsiCodePage codePage);
    // Blocks until the client answered, failed or the time-out passed; any thread.
    static STcpExportResult Send(int port, const std::string& bytes, std::chrono::milliseconds timeout);
    // The system's text of a failure ("Connection refused" …).
    static CString SystemErrorText(int systemError);
};
