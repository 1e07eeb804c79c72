#pragma once

// The hotel attribute popup of the main bar: the 49 hotel attributes as check boxes under five
// headings, with the number chosen. The bar hands it its eight attribute words, and on OK
// (UM_ATTRIBUTESCLOSED, wParam 0) reads them back with GetMask; Cancel posts wParam 3. OK does
// not end the popup: the bar destroys it after reading.

#include <map>

#include "search/HotelAttributeTable.h"
#include "search/ui/SearchPopupDlg.h"

class wxCheckBox;
class wxStaticText;

class CHotelATT2 : public CSearchPopupDlg
{
public:
    static constexpr int IdCount = 1009;
    static constexpr int IdCancel = 2;
    static constexpr int IdClear = 2208;

    // Before or after Create; the count is that of the table attributes set in the words.
    void SetMask(const HotelAttributeMask& mask);
    void GetMask(HotelAttributeMask& mask, int& count) const;
    const HotelAttributeMask& Mask() const { return m_mask; }
    int Count() const { return m_count; }

    // Makes the window (hidden), checks the boxes of the set bits and places it at the anchor.
    bool Create(wxWindow* parent);

private:
    void BuildControls();
    void ShowMask();
    void ShowCount();
    void OnAttributeClicked(wxCommandEvent& event);
    void ClearInputs();
    void OnOk() override;
    void OnCancel() override;

    HotelAttributeMask m_mask{};
    int m_count = 0;
    std::map<int, wxCheckBox*> m_boxes;  // by control id
    wxStaticText* m_countText = nullptr;
};
