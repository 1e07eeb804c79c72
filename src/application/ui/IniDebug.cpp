/*
 * Shows the report of the shared ini readers in a text box filled once, at construction; the
 * static methods only forward to those readers and need no dialog.
 */
#include "application/ui/IniDebug.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "common/IniReaders.h"
#include "application/ApplicationStringIds.h"
#include "shell/ShellStringIds.h"

CIniDebug::CIniDebug(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(LoadAppText(IDS_INI_DEBUG_TITLE).Std()), wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    // Unwrapped, so that each ini line stays on one row and long ones scroll sideways. The dialog,
    // as parent, deletes the control.
    m_report = new wxTextCtrl(this, IDC_REPORT, wxString(BuildReport(L"\n").Std()), wxDefaultPosition, wxSize(560, 360),
        wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxHSCROLL);
    auto* ok = new wxButton(this, wxID_OK, wxString(LoadAppText(IDS_OK).Std()));
    ok->SetDefault();
    // Escape ends the dialog with the same result as OK.
    SetEscapeId(wxID_OK);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_report, 1, wxEXPAND | wxALL, 8);
    column->Add(ok, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    // The fitted size also becomes the minimum: resizing can only enlarge the report.
    SetSizerAndFit(column);
    ok->SetFocus();
    CentreOnParent();
}

bool CIniDebug::HasActiveIni()
{
    return HasActiveIniFiles();
}

CString CIniDebug::BuildReport(const wchar_t* separator)
{
    return BuildActiveIniReport(separator, LoadAppText(IDS_INI_DEBUG_HEADING));
}

CString CIniDebug::ReportText() const
{
    return CString(m_report->GetValue().ToStdWstring());
}
