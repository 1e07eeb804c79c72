#pragma once

// Sends the logged edits of a store's defined tags (and uploaded icons); the answer numbers the
// temporary tags and icons (ITags::OnDefinedTagsSaved).

#include <set>

#include "tags/TagsRequestBase.h"

namespace korvell::basetags {

class CUpdateDefTagsReq : public CTagsRequestBase
{
public:
    CUpdateDefTagsReq(ITags& store, std::set<ITags::Id> affected);

    void OnJson(CHttpFile& file, const Json::Value& root) override;

private:
    std::set<ITags::Id> m_affected;
};

}  // namespace korvell::basetags
