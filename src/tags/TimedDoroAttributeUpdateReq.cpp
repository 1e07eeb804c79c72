/*
 * Hands each client its member of the periodic answer together with the owner whose ages were
 * sent, skipping clients the answer does not mention.
 */
#include "tags/TimedDoroAttributeUpdateReq.h"

namespace korvell {

CTimedDoroAttributeUpdateReq::CTimedDoroAttributeUpdateReq(
    basetags::ITags& hotelStore, Clients clients, std::function<void()> applied)
    : CTagsRequestBase(hotelStore, L"load")
    , m_clients(std::move(clients))
    , m_applied(std::move(applied))
{ }

void CTimedDoroAttributeUpdateReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (!root.isObject()) {
        LogRefusedAnswer(root);
        return;
    }
    for (const auto& [client, owner] : m_clients) {
        if (root.isMember(client->GetMemberName()))
            client->ApplyUpdate(root[client->GetMemberName()], owner);
    }
    // Also runs if no client had a member, but not after a refused answer.
    if (m_applied)
        m_applied();
}

}  // namespace korvell
