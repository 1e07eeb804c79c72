#pragma once

// What the search bar asks of a tag store (the agency's hotel tags or agency tags): the defined
// tags in their order, their texts and whether anything is tagged. The tag library lies above
// search, so the application hands its stores to the bar through this interface;
// CEmptySearchTagStore stands in where no store is given.

#include <set>
#include <string>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

class ISearchTagStore
{
public:
    virtual ~ISearchTagStore() = default;
    virtual int GetDefinedTagCount() const = 0;
    // The tag at `index` of the defined tags; 0 when there is none.
    virtual DWORD GetDefinedTagAt(int index) const = 0;
    // The text the agency gave the tag; empty when unknown.
    virtual CString GetTagText(DWORD tag) const = 0;
    // Whether any object carries a tag of this store.
    virtual bool HasTaggings() const = 0;
    // The PNG file of the tag's 16 x 16 icon; empty when the tag has none (a store without
    // icons, a tag that is not defined).
    virtual std::string GetTagIconPng(DWORD tag) const
    {
        static_cast<void>(tag);
        return {};
    }
    // Ids of the objects that carry any of `tags` (regionId 0: everywhere, else in that region
    // only); the search's tag filters go through it (ISearchParamsHost).
    virtual std::vector<DWORD> FindObjectsWithAnyTag(const std::set<DWORD>& tags, int regionId) const = 0;
};

class CEmptySearchTagStore : public ISearchTagStore
{
public:
    int GetDefinedTagCount() const override { return 0; }
    DWORD GetDefinedTagAt(int) const override { return 0; }
    CString GetTagText(DWORD) const override { return {}; }
    bool HasTaggings() const override { return false; }
    std::vector<DWORD> FindObjectsWithAnyTag(const std::set<DWORD>&, int) const override { return {}; }
};

// The defined tags of a store in their order.
inline std::vector<DWORD> DefinedTags(const ISearchTagStore& store)
{
    std::vector<DWORD> tags;
    for (int index = 0; index < store.GetDefinedTagCount(); ++index)
        if (DWORD tag = store.GetDefinedTagAt(index))
            tags.push_back(tag);
    return tags;
}
