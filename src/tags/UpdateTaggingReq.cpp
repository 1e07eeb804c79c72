/*
 * Sends the tag changes of one hotel and repeats them in the store once the server has accepted
 * them. Until then the sets are only kept in the request, so a refused answer leaves the store
 * unchanged.
 */
#include "tags/UpdateTaggingReq.h"

namespace korvell::basetags {

CUpdateTaggingReq::CUpdateTaggingReq(ITags& store, std::set<Id> added, std::set<Id> removed, Id region, Id hotel)
    : CTagsRequestBase(store, L"update_taggings")
    , m_added(std::move(added))
    , m_removed(std::move(removed))
    , m_region(region)
    , m_hotel(hotel)
{ }

std::string CUpdateTaggingReq::Body() const
{
    // Tags 5 and 6 for hotel 70 become {"iff": 70, "tag": 5} and {"iff": 70, "tag": 6}. An empty
    // set gives an empty array, not null.
    const auto entries = [this](const std::set<Id>& tags) {
        Json::Value list(Json::arrayValue);
        for (const Id tag : tags) {
            Json::Value entry(Json::objectValue);
            entry["iff"] = Json::UInt(m_hotel);
            entry["tag"] = Json::UInt(tag);
            list.append(entry);
        }
        return list;
    };
    Json::Value body(Json::objectValue);
    body["add"] = entries(m_added);
    body["del"] = entries(m_removed);
    body["iff"] = Json::UInt(m_hotel);
    body["region"] = Json::UInt(m_region);
    return JsonBody(body);
}

void CUpdateTaggingReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (!root.isArray() && !root.isNull()) {
        LogRefusedAnswer(root);
        return;
    }
    for (const Id tag : m_added)
        m_store->AddTagging(m_region, m_hotel, tag);
    for (const Id tag : m_removed)
        m_store->RemoveTagging(m_hotel, tag);
    NotifyTaggingsChanged();
}

}  // namespace korvell::basetags
