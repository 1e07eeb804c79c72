#pragma once

// The check box of the hotel tag at one position of the store's defined-tag order (the bar's
// "Doro-Attribute" checks 2362-2365). Its caption is the tag's text, "Unbekannt" when the
// store has no tag there or does not know its text; it keeps its template's text until it is
// first told that the tags changed (UpdateCaption), as the store's notices reach it.

#include "search/SearchTagStore.h"
#include "search/ui/BarTemplate.h"

class CHtCheckBox : public CBarTagCheckBox
{
public:
    // `tagPosition`: 0-based index into the defined tags. Without a store (SetStore) every
    // position is unknown.
    CHtCheckBox(wxWindow* parent, int id, int tagPosition, const wxPoint& position, const wxSize& size);

    void SetStore(const ISearchTagStore* store);
    int GetTagPosition() const { return m_tagPosition; }
    // The tag at the box's position; 0 when there is none.
    DWORD GetTag() const;
    // The caption from the store's tag at the box's position.
    void UpdateCaption();

private:
    const ISearchTagStore* m_store = nullptr;
    int m_tagPosition;
};
