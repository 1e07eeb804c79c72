#pragma once

// A tag store as a client of the login and the periodic update. It remembers the owner whose
// ages went into its last query, so that an answer made against those ages is never merged
// under another owner (ITags::ApplyServerUpdateFor for the login's answer,
// ITags::ApplyPeriodicUpdateFor for a periodic one).

#include <atomic>
#include <functional>

#include "tags/Tags.h"
#include "tags/TimedUpdateClient.h"

class CTagStoreClient : public ITimedUpdateClient
{
public:
    using OwnerOf = std::function<korvell::basetags::ITags::Id(const CSessionContext&)>;

    CTagStoreClient(korvell::basetags::ITags& store, OwnerOf ownerOf);

    std::string GetMemberName() const override { return m_store.GetName(); }
    void AttachSession(const CSessionContext& session) override;
    CString GetChangedAfterQuery() override;
    void ApplyLoginUpdate(const Json::Value& member, std::wstring& log) override;
    std::uint32_t AddCacheAges(Json::Value& body) override;
    void ApplyUpdate(const Json::Value& member, std::uint32_t queriedOwner) override;
    bool TakeNeedsUpdate() override { return m_store.TakeNeedsUpdate(); }

private:
    korvell::basetags::ITags& m_store;
    OwnerOf m_ownerOf;
    std::atomic<korvell::basetags::ITags::Id> m_loginQueryOwner{0};
};
