#pragma once

// A one-line name input: the name of a customer tab (mode 0) or a booking number (mode 1).
// The entered text is at most 63 characters.

#include <wx/dialog.h>

#include "platform/CString.h"

class wxTextCtrl;

class CDlgGetMapName : public wxDialog
{
public:
    static constexpr int IDC_PROMPT = 1035;
    static constexpr int IDC_NAME = 1029;
    static constexpr int MaxNameLength = 63;

    // A non-zero mode asks for a booking number.
    CDlgGetMapName(wxWindow* parent, intptr_t mode);

    // IDOK or IDCANCEL; after IDOK the text is in m_strName.
    int DoModal();

    CString m_strName;

private:
    void OnOk(wxCommandEvent& event);

    wxTextCtrl* m_name = nullptr;
};
