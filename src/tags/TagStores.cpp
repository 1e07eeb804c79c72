/*
 * Runs the hotel and agency tag stores and further registered clients through login and periodic
 * updates as one group. At login the session is attached, the clients' queries are joined into one
 * string and the answer is handed out by member name. A periodic update gathers the cache ages
 * into one JSON body and sends it with the owner each client reported. Most steps walk the clients
 * in the order given by QueryOrder.
 */
#include "tags/TagStores.h"

#include "net/InternetSessionManager.h"
#include "net/SessionContext.h"
#include "tags/TimedDoroAttributeUpdateReq.h"

// The clients differ only in which id of the session owns their store: the sub-agency's for hotel
// tags, the agency's for agency tags.
CTagStores::CTagStores()
    : m_hotelClient(std::make_unique<CTagStoreClient>(
          m_hotelTags, [](const CSessionContext& session) { return session.GetSubAgencyId(); }))
    , m_agencyClient(std::make_unique<CTagStoreClient>(
          m_agencyTags, [](const CSessionContext& session) { return session.GetAgencyId(); }))
{ }

CTagStores::~CTagStores() = default;

void CTagStores::AddClient(ITimedUpdateClient& client)
{
    // Only the pointer is kept, so the client must stay alive as long as this object uses it.
    m_others.push_back(&client);
}

void CTagStores::SetServiceUrls(const CString& hotelTagsUrl, const CString& agencyTagsUrl)
{
    m_hotelTagsUrl = hotelTagsUrl;
    m_hotelTags.SetServiceUrl(hotelTagsUrl);
    m_agencyTags.SetServiceUrl(agencyTagsUrl);
}

std::vector<ITimedUpdateClient*> CTagStores::QueryOrder() const
{
    // Hotel tags first, then the added clients in the order they were added, agency tags last.
    std::vector<ITimedUpdateClient*> clients{m_hotelClient.get()};
    clients.insert(clients.end(), m_others.begin(), m_others.end());
    clients.push_back(m_agencyClient.get());
    return clients;
}

void CTagStores::AttachSession(const CSessionContext& session)
{
    m_agencyClient->AttachSession(session);
    m_hotelClient->AttachSession(session);
    for (ITimedUpdateClient* client : m_others)
        client->AttachSession(session);
}

CString CTagStores::ChangedAfterQueries() const
{
    CString queries;
    for (ITimedUpdateClient* client : QueryOrder())
        queries += client->GetChangedAfterQuery();
    return queries;
}

void CTagStores::ApplyLoginUpdate(const Json::Value& root, std::wstring& log)
{
    // JsonCpp's member lookup works on objects, so an answer of another form is ignored as a
    // whole.
    if (!root.isObject())
        return;
    for (ITimedUpdateClient* client : QueryOrder()) {
        // A client whose member is missing from the answer is left as it is.
        if (root.isMember(client->GetMemberName()))
            client->ApplyLoginUpdate(root[client->GetMemberName()], log);
    }
}

bool CTagStores::TakeNeedsUpdate()
{
    bool needed = false;
    for (ITimedUpdateClient* client : QueryOrder())
        needed = client->TakeNeedsUpdate() || needed;
    return needed;
}

std::string CTagStores::PeriodicBody(std::vector<std::pair<ITimedUpdateClient*, std::uint32_t>>& owners)
{
    Json::Value body(Json::objectValue);
    owners.clear();
    // Each client is listed with its owner, even one that adds nothing to the body, so its answer
    // can be matched to the owner that was queried.
    for (ITimedUpdateClient* client : QueryOrder())
        owners.emplace_back(client, client->AddCacheAges(body));
    if (body.empty())
        return {};
    Json::StreamWriterBuilder builder;
    // No indentation keeps the whole body on one line, ended by the newline below.
    builder["indentation"] = "";
    return Json::writeString(builder, body) + "\n";
}

void CTagStores::ClearCaches()
{
    // The two stores are of different classes; the casts give the list one element type.
    for (korvell::basetags::ITags* store :
        {static_cast<korvell::basetags::ITags*>(&m_agencyTags), static_cast<korvell::basetags::ITags*>(&m_hotelTags)}) {
        store->ClearDefinedTagCache();
        store->ClearTaggingCache();
        store->ClearIconCache();
        store->ClearTagCache();
    }
    for (ITimedUpdateClient* client : m_others)
        client->ClearCache();
}

bool CTagStores::StartPeriodicUpdate()
{
    // Without a hotel tag URL there is nowhere to send the update.
    if (m_hotelTagsUrl.IsEmpty())
        return false;
    korvell::CTimedDoroAttributeUpdateReq::Clients owners;
    // Fills `owners` as well, so it has to run before they are moved into the request. The request
    // is created only after both early returns, which therefore leave nothing to release.
    const std::string body = PeriodicBody(owners);
    // No client keeps a cache whose age the server could compare.
    if (body.empty())
        return false;
    auto* request = new korvell::CTimedDoroAttributeUpdateReq(m_hotelTags, std::move(owners), m_updated);
    request->SetBody(body);
    return CInternetSessionManager::Instance().SendRequestAsync(request);
}

void CTagStores::SetUpdatedHandler(std::function<void()> handler)
{
    m_updated = std::move(handler);
}
