#pragma once

// The hotel-tag search of the main bar: the defined hotel tags of the agency as a check list.
// The bar checks its selected tags in it, places it at its button and takes the checked tags
// back when it closes. OK and Escape post UM_TAGSEARCHCLOSED to the owner, which takes the tags
// and destroys the popup.
//
// A plain list until the tag windows exist; it has the operations the bar uses.

#include <set>
#include <vector>

#include "platform/WinTypes.h"
#include "search/SearchTagStore.h"
#include "search/ui/SearchPopupDlg.h"

class wxCheckListBox;

class CHoteltagsSearchDlg : public CSearchPopupDlg
{
public:
    static constexpr int IdList = 2366;

    explicit CHoteltagsSearchDlg(const ISearchTagStore& store)
        : m_store(store)
    { }

    bool Create(wxWindow* parent);
    void SetSelectedTags(const std::set<DWORD>& tags);
    std::set<DWORD> GetSelectedTags() const;
    // Puts the popup under the rectangle (screen), right edges aligned.
    void PlaceAt(const wxRect& anchor);

private:
    void OnOk() override;
    void OnCancel() override;

    const ISearchTagStore& m_store;
    std::vector<DWORD> m_tags;  // the list's rows
    wxCheckListBox* m_list = nullptr;
};
