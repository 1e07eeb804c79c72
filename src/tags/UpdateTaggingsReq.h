#pragma once

// Changes the tags of several hotels at once: one entry {"iff": hotel, "tag": [tags]} per hotel
// in "add" and in "del", and "iff" lists the changed hotels. The store applies the changes only
// when the server answers with an array or null (its success shape), and tells its listeners
// once for all hotels.

#include <map>
#include <set>
#include <string>
#include <utility>

#include "tags/TagsRequestBase.h"

namespace korvell::basetags {

class CUpdateTaggingsReq : public CTagsRequestBase
{
public:
    using Id = ITags::Id;
    // One entry per changed hotel: (added tags, removed tags).
    using Changes = std::map<Id, std::pair<std::set<Id>, std::set<Id>>>;

    CUpdateTaggingsReq(ITags& store, Changes changes, Id region);

    // {"add": [...], "del": [...], "iff": [hotels], "region": region} as the service reads it;
    // a hotel without added (removed) tags has no entry in "add" ("del").
    std::string Body() const;

    void OnJson(CHttpFile& file, const Json::Value& root) override;

private:
    Changes m_changes;
    Id m_region;
};

}  // namespace korvell::basetags
