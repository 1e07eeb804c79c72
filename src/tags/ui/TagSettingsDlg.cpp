/*
 * Hosts one tag settings page with OK, Cancel and Apply. Edits live in the store, so the buttons
 * only tell the page to send or undo them, and Finish then closes the dialog after OK or Cancel.
 * The page reports through its modified handler whether there is anything to send, which switches
 * Apply on and off. The close box and Escape go through OnCloseRequest, which ends in the OK or
 * Cancel path or leaves the dialog open.
 */
#include "tags/ui/TagSettingsDlg.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "common/AppStrings.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "tags/TagsStringIds.h"
#include "platform/wx/NotebookTeardown.h"
#include "platform/wx/WxConversions.h"
#include "tags/ui/PageAgencytags.h"
#include "tags/ui/PageHoteltags.h"
#include "tags/ui/TagMessages.h"

namespace korvell::basetags {

namespace {

wxString Text(UINT id)
{
    return ToWx(LoadAppText(id));
}

}  // namespace

CTagSettingsDlg::CTagSettingsDlg(wxWindow* parent, ITags& store, CTagSettingsPage::EKind kind)
    : wxDialog(parent, wxID_ANY, Text(IDS_HOTELMENU_SETTINGS), wxDefaultPosition, wxDefaultSize,
          wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* book = m_book = new wxNotebook(this, wxID_ANY);
    if (kind == CTagSettingsPage::EKind::AgencyTags)
        m_page = new agencytags::CPageAgencytags(book, store);
    else
        m_page = new hoteltags::CPageHoteltags(book, store);
    book->AddPage(m_page, Text(m_page->CaptionId()), true);
    column->Add(book, wxSizerFlags(1).Expand().Border(wxALL, 8));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, wxID_OK, Text(IDS_SC_OK));
    auto* cancel = new wxButton(this, wxID_CANCEL, Text(IDS_TAB_MENU_CANCEL));
    m_apply = new wxButton(this, wxID_APPLY, Text(IDS_TAGPAGE_APPLY));
    buttons->AddStretchSpacer();
    for (wxButton* button : {ok, cancel, m_apply})
        buttons->Add(button, wxSizerFlags().Border(wxLEFT, 6));
    column->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 8));
    SetSizerAndFit(column);
    SetAffirmativeId(wxID_NONE);
    // Setting the escape id to none keeps wxDialog from turning Escape into a press of Cancel,
    // which would undo the edits without asking.
    SetEscapeId(wxID_NONE);
    m_apply->Disable();
    m_page->SetModifiedHandler([this](bool modified) { m_apply->Enable(modified); });

    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelButton(); });
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnApplyButton(); });
    // A close that cannot be vetoed leaves no room for a question and is passed on.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            OnCloseRequest();
        else
            event.Skip();
    });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Escape in the name field with its drop-down open only closes the drop-down.
        if (event.GetKeyCode() == WXK_ESCAPE && !m_page->IsCompletionShown()) {
            OnCloseRequest();
            return;
        }
        event.Skip();
    });
    CentreOnParent();
}

CTagSettingsDlg::~CTagSettingsDlg()
{
    // The child windows are destroyed later, by the base class, so m_book is still valid here.
    HideTabsForTeardown(m_book);
}

void CTagSettingsDlg::OnOk()
{
    // Only a page with edits talks to the server.
    if (m_page->IsModified() && !m_page->OnApply())
        return;
    Finish(wxID_OK);
}

void CTagSettingsDlg::OnApplyButton()
{
    m_page->OnApply();
}

void CTagSettingsDlg::OnCancelButton()
{
    // Undone explicitly, as a dialog that was only shown is hidden by Finish and its page lives
    // on.
    m_page->OnCancel();
    Finish(wxID_CANCEL);
}

void CTagSettingsDlg::Finish(int result)
{
    // Shown without ShowModal (a host that shows it beside other windows) it only hides.
    if (IsModal()) {
        EndModal(result);
    } else {
        SetReturnCode(result);
        Hide();
    }
}

void CTagSettingsDlg::OnCloseRequest()
{
    // An icon change begun but not confirmed also brings up the question, even when the page
    // reports nothing modified.
    if (!m_page->IsModified() && !m_page->IsChangingIcon()) {
        OnCancelButton();
        return;
    }
    AskAboutUnsentTagEdits(
        this, [this] { OnOk(); }, [this] { OnCancelButton(); });
}

}  // namespace korvell::basetags
