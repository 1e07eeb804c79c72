#pragma once

// A tag store as the search bar and the hotels grid see it (ISearchTagStore): the defined tags
// in their order, their texts, and the hotels that carry chosen tags.

#include "search/SearchTagStore.h"
#include "tags/Tags.h"

class CSearchTagView : public ISearchTagStore
{
public:
    explicit CSearchTagView(const korvell::basetags::ITags& store)
        : m_store(store)
    { }

    int GetDefinedTagCount() const override { return m_store.GetDefinedTagCount(); }
    DWORD GetDefinedTagAt(int index) const override { return m_store.GetDefinedTagAt(index); }
    CString GetTagText(DWORD tag) const override;
    bool HasTaggings() const override { return m_store.HasTaggings(); }
    std::string GetTagIconPng(DWORD tag) const override;
    // regionId 0: the hotels anywhere that carry any of the tags; else the hotels filed under
    // the region that carry all of them.
    std::vector<DWORD> FindObjectsWithAnyTag(const std::set<DWORD>& tags, int regionId) const override;

    const korvell::basetags::ITags& Store() const { return m_store; }

private:
    const korvell::basetags::ITags& m_store;
};
