#pragma once

// The ini debug dialog of the about box: which of the program's small ini files are there
// (vr.ini, klurls.ini, noupdate.init, proxy.ini, rest.ini, bosys_control.ini) and their lines,
// comments and empty lines left out, proxy passwords masked. Read-only; OK closes it.

#include <wx/dialog.h>

#include "platform/CString.h"

class wxTextCtrl;

class CIniDebug : public wxDialog
{
public:
    enum ControlId : int
    {
        IDC_REPORT = 2399,
    };

    explicit CIniDebug(wxWindow* parent);

    // Whether at least one of the files can be read; the about box shows its button only then.
    static bool HasActiveIni();
    // The report with `separator` between its lines, headed in the agent's language.
    static CString BuildReport(const wchar_t* separator);

    CString ReportText() const;

private:
    wxTextCtrl* m_report = nullptr;
};
