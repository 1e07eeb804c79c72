#pragma once

// A client's claim on the answer of the requests it starts through the global request service:
// the outcome (answer, failure, cancel) comes back to the client that owns the ticket, owned, on
// the UI thread. Only the client's current request is handed over: when the client starts
// another one, a late outcome of the earlier request is dropped. A client that goes takes its
// ticket with it; an outcome that arrives later finds no client and calls nothing.
//
// The service runs one request at a time, as for the windows: starting a request through a
// ticket cancels the one that runs, whoever started it, and another start cancels the ticket's
// (its client then hears Cancelled). All of it runs on the UI thread.

#include <cstdint>
#include <memory>

#include "common/RequestClient.h"

// What the service holds of a ticket while a request of it runs: the client, and the number of
// the request the client waits for. The ticket clears the client when it goes.
struct SRequestTicketLink
{
    IRequestClient* client = nullptr;
    std::uint64_t generation = 0;

    // Hands `answer` to the client when it is the answer of the request the client waits for.
    void Deliver(SRequestAnswer answer);
};

class CRequestTicket
{
public:
    explicit CRequestTicket(IRequestClient& client);
    ~CRequestTicket();
    CRequestTicket(const CRequestTicket&) = delete;
    CRequestTicket& operator=(const CRequestTicket&) = delete;

    // Starts the prepared request (connection, path and g_strRequestBody as for
    // RequestThreadData) for the client, with the built-in authorisation header when asked;
    // returns its number. Its outcome reaches the client later, never during this call.
    std::uint64_t Start(bool withBuiltInAuthorization);
    // The request started last is still the one the service runs (neither answered, failed nor
    // cancelled yet).
    bool IsRunning() const;
    // The number of the request started last, 0 before the first.
    std::uint64_t Generation() const { return m_link->generation; }

private:
    std::shared_ptr<SRequestTicketLink> m_link;
};
