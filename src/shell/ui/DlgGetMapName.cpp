/*
 * Builds a modal one-line prompt whose title and label depend on the mode, and passes the text
 * both ways through m_strName: DoModal copies it into the box and OnOk copies it back, so a
 * cancelled dialog leaves the caller's string as it was.
 */
#include "shell/ui/DlgGetMapName.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "shell/ShellStringIds.h"
#include "platform/WinTypes.h"
#include "platform/wx/WxConversions.h"

CDlgGetMapName::CDlgGetMapName(wxWindow* parent, intptr_t mode)
    : wxDialog(parent, wxID_ANY, ToWx(LoadAppText(mode != 0 ? IDS_NAME_BOOKING_NUMBER_TITLE : IDS_NAME_TITLE)))
{
    auto* prompt = new wxStaticText(
        this, IDC_PROMPT, ToWx(LoadAppText(mode != 0 ? IDS_NAME_BOOKING_NUMBER_PROMPT : IDS_NAME_PROMPT)));
    m_name = new wxTextCtrl(this, IDC_NAME, wxString(), wxDefaultPosition, wxSize(280, -1));
    m_name->SetMaxLength(MaxNameLength);
    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWx(LoadAppText(IDS_CANCEL)));
    ok->SetDefault();
    // OnOk ends the dialog itself and does not skip the event, so the default OK handling does not
    // run as well.
    Bind(wxEVT_BUTTON, &CDlgGetMapName::OnOk, this, wxID_OK);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(cancel, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(prompt, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(m_name, 0, wxEXPAND | wxALL, 12);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    SetSizerAndFit(sizer);
    m_name->SetFocus();
    CentreOnParent();
}

int CDlgGetMapName::DoModal()
{
    // The cut is made here because SetMaxLength limits what the user types, not text set by the
    // program.
    m_name->ChangeValue(ToWx(m_strName.Left(MaxNameLength)));
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CDlgGetMapName::OnOk(wxCommandEvent&)
{
    m_strName = FromWx(m_name->GetValue()).Left(MaxNameLength);
    EndModal(wxID_OK);
}
