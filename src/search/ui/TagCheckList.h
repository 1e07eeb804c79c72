#pragma once

// The check list of the hotel-tag search popup. The tag windows (icons, three-state rows) lie
// above the search bar in the library order, so the application hands the bar a maker for
// them; without one (tests of the bar alone) the popup lists the store's defined tags in a
// plain check list.

#include <functional>
#include <set>

#include "platform/WinTypes.h"
#include "search/SearchTagStore.h"

class wxWindow;

class ITagCheckList
{
public:
    virtual ~ITagCheckList() = default;
    // The list's window, a child of the parent it was made for (which owns and destroys it).
    virtual wxWindow* GetWindow() = 0;
    virtual void SetCheckedTags(const std::set<DWORD>& tags) = 0;
    virtual std::set<DWORD> GetCheckedTags() const = 0;
    virtual void ClearChecks() = 0;
};

using TagCheckListMaker = std::function<ITagCheckList*(wxWindow* parent, int id, const ISearchTagStore& store)>;

// Installs the maker (empty: back to the plain list).
void SetTagCheckListMaker(TagCheckListMaker maker);
ITagCheckList* MakeTagCheckList(wxWindow* parent, int id, const ISearchTagStore& store);
