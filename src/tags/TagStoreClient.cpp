/*
 * Ties a tag store's queries and answers to the owner they were made for. The login's owner is
 * remembered here between query and answer, while a periodic update hands its owner to the caller,
 * who must pass it back.
 */
#include "tags/TagStoreClient.h"

#include "net/SessionContext.h"

CTagStoreClient::CTagStoreClient(korvell::basetags::ITags& store, OwnerOf ownerOf)
    : m_store(store)
    , m_ownerOf(std::move(ownerOf))
{ }

void CTagStoreClient::AttachSession(const CSessionContext& session)
{
    // Session and owner are set before the cache is loaded.
    m_store.SetSessionId(CString(session.GetSessionId().c_str()));
    m_store.SetOwnerId(m_ownerOf(session));
    m_store.LoadFromCache();
}

CString CTagStoreClient::GetChangedAfterQuery()
{
    // Noted before the query is built, for ApplyLoginUpdate to use.
    m_loginQueryOwner = m_store.GetOwnerId();
    CString query;
    m_store.GetChangedAfterQuery(query);
    return query;
}

void CTagStoreClient::ApplyLoginUpdate(const Json::Value& member, std::wstring& log)
{
    m_store.ApplyServerUpdateFor(m_loginQueryOwner, member, log);
}

std::uint32_t CTagStoreClient::AddCacheAges(Json::Value& body)
{
    const std::uint32_t owner = m_store.GetOwnerId();
    m_store.AddCacheAges(body);
    return owner;
}

void CTagStoreClient::ApplyUpdate(const Json::Value& member, std::uint32_t queriedOwner)
{
    // The periodic update has no log to fill, so this text is dropped.
    std::wstring scratch;
    m_store.ApplyPeriodicUpdateFor(queriedOwner, member, scratch);
}
