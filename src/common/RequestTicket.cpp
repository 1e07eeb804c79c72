#include "common/RequestTicket.h"

#include <utility>

#include "common/RequestService.h"

void SRequestTicketLink::Deliver(SRequestAnswer answer)
{
    if (client == nullptr || answer.generation != generation)
        return;
    client->OnRequestAnswer(std::move(answer));
}

CRequestTicket::CRequestTicket(IRequestClient& client)
    : m_link(std::make_shared<SRequestTicketLink>())
{
    m_link->client = &client;
}

CRequestTicket::~CRequestTicket()
{
    // The service may still hold the link (a request running, an outcome on its way).
    m_link->client = nullptr;
}

std::uint64_t CRequestTicket::Start(bool withBuiltInAuthorization)
{
    m_link->generation = RequestThreadDataForTicket(m_link, withBuiltInAuthorization);
    return m_link->generation;
}

bool CRequestTicket::IsRunning() const
{
    return m_link->generation != 0 && g_hRequestThread.load() == static_cast<std::intptr_t>(m_link->generation);
}
