#pragma once

// The application's two tag stores (hotel tags of the sub-agency, agency tags of the agency)
// and the wiring that keeps them and the other cached clients current: the login's change
// queries and session (ILoginSessionStores), the login answer's "hoteltags=" members and the
// periodic cache-age request.

#include <functional>
#include <memory>
#include <vector>

#include "net/LoginSessionStores.h"
#include "tags/Agencytags.h"
#include "tags/Hoteltags.h"
#include "tags/SearchTagView.h"
#include "tags/TagStoreClient.h"

class CTagStores : public ILoginSessionStores
{
public:
    static constexpr UINT UpdatePeriodMs = 1800000;  // 30 minutes

    CTagStores();
    ~CTagStores() override;

    korvell::hoteltags::CHoteltags& HotelTags() { return m_hotelTags; }
    korvell::agencytags::CAgencytags& AgencyTags() { return m_agencyTags; }
    const korvell::hoteltags::CHoteltags& HotelTags() const { return m_hotelTags; }
    const korvell::agencytags::CAgencytags& AgencyTags() const { return m_agencyTags; }

    // The stores as the search bar and the grids read them.
    const CSearchTagView& HotelTagView() const { return m_hotelView; }
    const CSearchTagView& AgencyTagView() const { return m_agencyView; }

    ITimedUpdateClient& HotelClient() { return *m_hotelClient; }
    ITimedUpdateClient& AgencyClient() { return *m_agencyClient; }

    // A further kind of cached data (the hotel comments): its query goes between the hotel
    // store's and the agency store's, its session after both stores'. The caller keeps it alive.
    void AddClient(ITimedUpdateClient& client);

    // The service URLs (URL ids 43 and 44); at start-up.
    void SetServiceUrls(const CString& hotelTagsUrl, const CString& agencyTagsUrl);

    void AttachSession(const CSessionContext& session) override;
    CString ChangedAfterQueries() const override;

    // The login answer's "hoteltags=" object: each client takes its member; one log text.
    void ApplyLoginUpdate(const Json::Value& root, std::wstring& log);
    // True when an answer could not be applied as a whole (an owner change): the periodic
    // request should run at once instead of in 30 minutes.
    bool TakeNeedsUpdate();

    // Empties the caches of both stores (agency tags, then hotel tags: defined tags, taggings,
    // icons, tags) and of the further clients, and sets their ages to 0; the live data stays.
    // The next update is whole.
    void ClearCaches();

    // Starts the periodic request on a worker; false when there is nothing to ask (no service
    // URL yet, no cache ages) or the request could not be started.
    bool StartPeriodicUpdate();
    // Runs after the clients took a periodic answer, on the worker (the application publishes
    // its notice from here).
    void SetUpdatedHandler(std::function<void()> handler);

    // The body of the periodic request for the current ages (and the owners they belong to);
    // empty when no client added an age.
    std::string PeriodicBody(std::vector<std::pair<ITimedUpdateClient*, std::uint32_t>>& owners);

private:
    std::vector<ITimedUpdateClient*> QueryOrder() const;

    korvell::hoteltags::CHoteltags m_hotelTags;
    korvell::agencytags::CAgencytags m_agencyTags;
    CSearchTagView m_hotelView{m_hotelTags};
    CSearchTagView m_agencyView{m_agencyTags};
    std::unique_ptr<CTagStoreClient> m_hotelClient;
    std::unique_ptr<CTagStoreClient> m_agencyClient;
    std::vector<ITimedUpdateClient*> m_others;
    CString m_hotelTagsUrl;
    std::function<void()> m_updated;
};
