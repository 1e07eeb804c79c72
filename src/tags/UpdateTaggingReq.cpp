#include "tags/UpdateTaggingReq.h"

namespace korvell::basetags {

CUpdateTaggingReq::CUpdateTaggingReq(ITags& store, Changes changes, Id region)
    : CTagsRequestBase(store, L"update_taggings")
    , m_changes(std::move(changes))
    , m_region(region)
{ }

void CUpdateTaggingReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (!root.isArray() && !root.isNull()) {
        LogRefusedAnswer(root);
        return;
    }
    for (const auto& [hotel, change] : m_changes) {
        for (const Id tag : change.first)
            m_store->AddTagging(m_region, hotel, tag);
        for (const Id tag : change.second)
            m_store->RemoveTagging(hotel, tag);
    }
    NotifyTaggingsChanged();
}

}  // namespace korvell::basetags
