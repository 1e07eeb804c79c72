/*
 * Sends the tag changes of several hotels of one region in a single body and keeps them until the
 * answer arrives. Only an accepted answer carries them into the store, hotel by hotel.
 */
#include "tags/UpdateTaggingsReq.h"

namespace korvell::basetags {

CUpdateTaggingsReq::CUpdateTaggingsReq(ITags& store, Changes changes, Id region)
    : CTagsRequestBase(store, L"update_taggings")
    , m_changes(std::move(changes))
    , m_region(region)
{ }

std::string CUpdateTaggingsReq::Body() const
{
    const auto entry = [](Id hotel, const std::set<Id>& tags) {
        Json::Value value(Json::objectValue);
        value["iff"] = Json::UInt(hotel);
        Json::Value list(Json::arrayValue);
        for (const Id tag : tags)
            list.append(Json::UInt(tag));
        value["tag"] = list;
        return value;
    };
    Json::Value add(Json::arrayValue);
    Json::Value del(Json::arrayValue);
    Json::Value hotels(Json::arrayValue);
    for (const auto& [hotel, change] : m_changes) {
        // A hotel without any change is left out of "iff" too. With 70: ({5}, {}) and 71: ({},
        // {}), "add" has one entry for 70, "del" is empty and "iff" is [70].
        if (change.first.empty() && change.second.empty())
            continue;
        if (!change.first.empty())
            add.append(entry(hotel, change.first));
        if (!change.second.empty())
            del.append(entry(hotel, change.second));
        hotels.append(Json::UInt(hotel));
    }
    Json::Value body(Json::objectValue);
    body["add"] = add;
    body["del"] = del;
    body["iff"] = hotels;
    body["region"] = Json::UInt(m_region);
    return JsonBody(body);
}

void CUpdateTaggingsReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (!root.isArray() && !root.isNull()) {
        LogRefusedAnswer(root);
        return;
    }
    // Additions go in before removals, so a tag in both sets of a hotel ends up removed.
    for (const auto& [hotel, change] : m_changes) {
        for (const Id tag : change.first)
            m_store->AddTagging(m_region, hotel, tag);
        for (const Id tag : change.second)
            m_store->RemoveTagging(hotel, tag);
    }
    NotifyTaggingsChanged();
}

}  // namespace korvell::basetags
