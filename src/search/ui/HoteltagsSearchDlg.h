#pragma once

// The hotel-tag search of the main bar: the agency's defined hotel tags with their icons and
// check marks, "Auswahl aufheben" to clear them and OK. The bar presets its selected tags, places
// the popup under its button and takes the checked tags back when it closes. OK, Enter and
// Escape post UM_TAGSEARCHCLOSED to the owner and leave the popup open; the owner takes the tags
// and destroys it.

#include <set>

#include "platform/WinTypes.h"
#include "search/SearchTagStore.h"
#include "search/ui/SearchPopupDlg.h"

class ITagCheckList;

class CHoteltagsSearchDlg : public CSearchPopupDlg
{
public:
    static constexpr int IdList = 2366;
    static constexpr int IdClear = 1079;
    // Texts of the popup: dark blue on the popup's background.
    static constexpr COLORREF TextColour = RGB(0, 0, 153);

    explicit CHoteltagsSearchDlg(const ISearchTagStore& store)
        : m_store(store)
    { }

    bool Create(wxWindow* parent);
    void SetSelectedTags(const std::set<DWORD>& tags);
    std::set<DWORD> GetSelectedTags() const;
    // Puts the popup under the rectangle (screen), inside the rectangle's screen.
    void PlaceAt(const wxRect& anchor);

private:
    void OnOk() override;
    void OnCancel() override;

    const ISearchTagStore& m_store;
    ITagCheckList* m_list = nullptr;
};
