#pragma once

// The holiday-home attribute popup of the main bar: fourteen equipment check boxes and two
// distance combos, all in one 32-bit word. OK posts UM_ATTRIBUTESCLOSED with wParam 1 (the bar
// reads GetResult and destroys the popup); Cancel posts wParam 3.

#include <map>

#include "platform/WinTypes.h"
#include "search/ui/SearchPopupDlg.h"

class wxCheckBox;
class wxChoice;

class CObjektATT2 : public CSearchPopupDlg
{
public:
    static constexpr int IdCancel = 2;
    static constexpr int IdClear = 2208;

    void SetBits(DWORD word);
    // The word and the number of chosen attributes (set bits among 0 to 29).
    void GetResult(DWORD& word, int& count) const;
    DWORD Bits() const { return m_word; }

    bool Create(wxWindow* parent);

private:
    void BuildControls();
    void ShowWord();
    void OnCheckClicked(wxCommandEvent& event);
    void OnComboChanged(wxCommandEvent& event);
    void ClearInputs();
    void OnOk() override;
    void OnCancel() override;

    DWORD m_word = 0;
    std::map<int, wxCheckBox*> m_boxes;
    std::map<int, wxChoice*> m_combos;
};
