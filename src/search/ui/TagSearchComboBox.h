#pragma once

// The drop-down of the search bar that chooses one agency tag as a search filter (2393): its
// first item is the text of a string id ("Ketten-Attribute": no tag), then every defined tag
// of the store in its order, with the tag's icon. While nothing carries a tag of the store the
// list is shown but disabled on its first item; once something does, a rebuild enables it and
// keeps the tag that was chosen. Rebuild runs on every change notice of the store.

#include <wx/bmpcbox.h>

#include "platform/WinTypes.h"
#include "search/SearchTagStore.h"

class CTagSearchComboBox : public wxBitmapComboBox
{
public:
    // `firstItemTextId`: string id of the first item's text. Lists only that item until it has
    // a store (SetStore).
    CTagSearchComboBox(wxWindow* parent, int id, UINT firstItemTextId, const wxPoint& position, const wxSize& size);

    // Takes the store and rebuilds from it.
    void SetStore(const ISearchTagStore* store);
    // The items again from the store, the chosen tag kept while the store has taggings.
    void Rebuild();

    // The tag of the selected item; 0 for the first item or none.
    DWORD GetSelectedTag() const;
    // Selects the item of that tag; the first item when the tag is 0 or not listed.
    void SelectTag(DWORD tag);

private:
    void AppendFirstItem();

    const ISearchTagStore* m_store = nullptr;
    UINT m_firstItemTextId;
};
