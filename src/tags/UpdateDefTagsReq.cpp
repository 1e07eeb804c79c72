/*
 * Passes the answer to an upload of defined tags on to the store, and logs it as refused if the
 * store rejects it.
 */
#include "tags/UpdateDefTagsReq.h"

namespace korvell::basetags {

CUpdateDefTagsReq::CUpdateDefTagsReq(ITags& store, std::set<ITags::Id> affected)
    : CTagsRequestBase(store, L"update_defined_tags")
    , m_affected(std::move(affected))
{ }

void CUpdateDefTagsReq::OnJson(CHttpFile&, const Json::Value& root)
{
    if (!m_store->OnDefinedTagsSaved(root, m_affected))
        LogRefusedAnswer(root);
}

}  // namespace korvell::basetags
