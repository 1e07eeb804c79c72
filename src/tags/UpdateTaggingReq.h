#pragma once

// Makes a set of tags the complete tag set of one hotel: each added or removed tag is an entry
// {"iff": hotel, "tag": tag} of its own, and "iff" names the one hotel. The store applies the
// change only when the server answers with an array or null (its success shape).

#include <set>
#include <string>

#include "tags/TagsRequestBase.h"

namespace korvell::basetags {

class CUpdateTaggingReq : public CTagsRequestBase
{
public:
    using Id = ITags::Id;

    CUpdateTaggingReq(ITags& store, std::set<Id> added, std::set<Id> removed, Id region, Id hotel);

    // {"add": [...], "del": [...], "iff": hotel, "region": region} as the service reads it.
    std::string Body() const;

    void OnJson(CHttpFile& file, const Json::Value& root) override;

private:
    std::set<Id> m_added;
    std::set<Id> m_removed;
    Id m_region;
    Id m_hotel;
};

}  // namespace korvell::basetags
