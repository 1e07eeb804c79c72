#pragma once

// Makes a set of tags the complete tag set of one hotel. The store applies the change only when
// the server answers with an array or null (its success shape).

#include <map>
#include <set>
#include <utility>

#include "tags/TagsRequestBase.h"

namespace korvell::basetags {

class CUpdateTaggingReq : public CTagsRequestBase
{
public:
    using Id = ITags::Id;
    // One entry per hotel: (added tags, removed tags).
    using Changes = std::map<Id, std::pair<std::set<Id>, std::set<Id>>>;

    CUpdateTaggingReq(ITags& store, Changes changes, Id region);

    void OnJson(CHttpFile& file, const Json::Value& root) override;

private:
    Changes m_changes;
    Id m_region;
};

}  // namespace korvell::basetags
