#pragma once

// The object that asked for a request and hears its outcome through its ticket
// (common/RequestTicket.h): the answer is handed over owned, on the UI thread, to the one that
// started the request, instead of through a window and g_strResponse.

#include <cstdint>

#include "platform/CString.h"
#include "platform/WinTypes.h"

enum class ERequestStatus
{
    // The whole answer arrived and the connection was closed after it.
    Answered,
    // The answer arrived, but the connection had been closed under it: it may be cut short.
    AnsweredMaybeCut,
    // The request failed: a WinINet error, or an error page (its HTTP status in `error`).
    Failed,
    // A later request of the program cancelled it.
    Cancelled,
};

struct SRequestAnswer
{
    // The service's number of the request; the ticket hands over only its current one.
    std::uint64_t generation = 0;
    ERequestStatus status = ERequestStatus::Failed;
    // Failed and Cancelled: the wParam a window would hear with UM_REQUESTDONE (REQUESTDONE_*)
    // and the WinINet number or HTTP status.
    WPARAM failureKind = 0;
    DWORD error = 0;
    // The answer, its non-ASCII character references decoded; empty for a failure.
    CString text;

    bool IsAnswer() const { return status == ERequestStatus::Answered || status == ERequestStatus::AnsweredMaybeCut; }
};

class IRequestClient
{
public:
    virtual ~IRequestClient() = default;
    // The outcome of the client's current request, once, on the UI thread.
    virtual void OnRequestAnswer(SRequestAnswer answer) = 0;
};
