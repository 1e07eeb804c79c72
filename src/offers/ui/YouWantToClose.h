#pragma once

// The question before the main window closes in the German-speaking markets: end the session?
// Its check box decides whether the offers of the ServiceCenter backup come back at the next
// start; OK with the box cleared empties the backup. The backup file is held open for the
// dialog's life.

#include <wx/dialog.h>

#include <memory>

#include "offers/SCOfferBackuper.h"

class wxCheckBox;

class CYouWantToClose : public wxDialog
{
public:
    static constexpr int IDC_RESTORE = 2383;
    static constexpr int IDC_ICON = 2384;
    static constexpr int IDC_QUESTION = 2385;

    explicit CYouWantToClose(wxWindow* parent);

    // IDOK (quit) or IDCANCEL.
    int DoModal();

private:
    void BuildControls();
    void OnOk(wxCommandEvent& event);

    std::unique_ptr<CSCOfferBackuper> m_backup;
    wxCheckBox* m_restore = nullptr;
};
