/*
 * Asks whether to quit and whether to keep the backed-up offers. The constructor builds the dialog
 * from the state of the backup, DoModal shows it, and OnOk discards the backup if the box is not
 * ticked. Cancelling leaves the backup as it was.
 */
#include "offers/ui/YouWantToClose.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "platform/WinTypes.h"
#include "platform/wx/WxConversions.h"

CYouWantToClose::CYouWantToClose(wxWindow* parent)
    : m_backup(std::make_unique<CSCOfferBackuper>())
{
    // The placeholder is replaced before Create, because the window takes its title there.
    CString title = L"%APPLICATIONNAME%";
    ReplaceApplicationName(title);
    Create(parent, wxID_ANY, ToWx(title), wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE);
    BuildControls();
}

void CYouWantToClose::BuildControls()
{
    auto* icon = new wxStaticBitmap(this, IDC_ICON, wxArtProvider::GetBitmap(wxART_QUESTION, wxART_MESSAGE_BOX));
    auto* question = new wxStaticText(this, IDC_QUESTION, ToWx(LoadAppText(IDS_QUIT_QUESTION)));
    m_restore = new wxCheckBox(this, IDC_RESTORE, ToWx(LoadAppText(IDS_QUIT_RESTORE_OFFERS)));
    // Nothing to restore: the box can say nothing, so it is cleared and locked.
    const bool empty = m_backup->IsEmpty();
    // With something in the backup the box starts ticked, so a plain OK keeps it.
    m_restore->SetValue(!empty);
    m_restore->Enable(!empty);

    auto* ok = new wxButton(this, wxID_OK, ToWx(LoadAppText(IDS_OK)));
    auto* cancel = new wxButton(this, wxID_CANCEL, ToWx(LoadAppText(IDS_CANCEL)));
    ok->SetDefault();
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CYouWantToClose::OnOk, this, wxID_OK);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(icon, 0, wxALL, 12);
    auto* texts = new wxBoxSizer(wxVERTICAL);
    texts->Add(question, 0, wxTOP | wxRIGHT, 14);
    texts->Add(m_restore, 0, wxTOP | wxRIGHT | wxBOTTOM, 14);
    top->Add(texts, 1, wxEXPAND);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(cancel, 0);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND);
    all->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(all);
    // The box takes the first key when it can be changed (Space), Enter is OK either way.
    if (empty)
        ok->SetFocus();
    else
        m_restore->SetFocus();
    CentreOnScreen();
}

void CYouWantToClose::OnOk(wxCommandEvent&)
{
    // An empty backup leaves the box unticked, so Clear runs in that case too.
    if (!m_restore->GetValue())
        m_backup->Clear();
    // The event is not skipped, so the dialog's own handling of OK does not run and the modal loop
    // has to be ended here.
    EndModal(wxID_OK);
}

int CYouWantToClose::DoModal()
{
    // Any result other than wxID_OK counts as a cancel.
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}
