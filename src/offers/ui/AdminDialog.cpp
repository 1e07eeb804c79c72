/*
 * Keeps m_request in step with the controls: their events run UpdateRequest, which reads them, has
 * m_builder build the request and shows it. OnSend rebuilds it, checks the date bounds, puts the
 * path into the global connection and starts the request, whose outcome comes back as a message to
 * m_requestTarget. The constructor only creates the controls and OnInitDialog fills them, so the
 * search parameters are set between the two. Cancel, Escape and the close box all finish through
 * End.
 */
#include "offers/ui/AdminDialog.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OffersContext.h"
#include "net/SslConnection.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr UINT kIconExclamation = 0x30;

// A static inside the function exists from its first use, so a runner can be installed during
// static initialisation elsewhere. While none is set the std::function is empty and tests false,
// which DoModal relies on.
CAdminDialog::ModalRunner& Runner()
{
    static CAdminDialog::ModalRunner runner;
    return runner;
}

}  // namespace

CAdminDialog::CAdminDialog(IOffersContext& context, wxWindow* parent)
    : m_context(context)
    , m_requestTarget(
          [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnRequestMessage(message, wParam, lParam); })
{
    Create(parent, wxID_ANY, ToWx(LoadAppText(IDS_KILL_TITLE)), wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    BuildControls();
    // The hook sees a key before the focused control does, so Escape and Enter also work from
    // inside the edit fields.
    Bind(wxEVT_CHAR_HOOK, &CAdminDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { End(IDCANCEL); });
}

CAdminDialog::~CAdminDialog()
{
    // A request still running answers into nothing once the dialog is gone.
    m_requestTarget.Destroy();
}

void CAdminDialog::BuildControls()
{
    // Positions and sizes are in dialog units, which follow the dialog's font, so the layout
    // scales with it.
    const auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
    const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    SetClientSize(size(407, 106));

    // Created in the order of the tab stops: Cancel, Senden, rule, request type, von, bis, margin.
    auto* ok = new wxButton(this, IDOK, ToWx(LoadAppText(IDS_OK)), at(70, 85), size(50, 14));
    ok->Hide();
    auto* cancel = new wxButton(this, IDCANCEL, ToWx(LoadAppText(IDS_CANCEL)), at(125, 85), size(50, 14));
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { End(IDCANCEL); });
    m_requestText = new wxStaticText(
        this, IDC_REQUEST_TEXT, wxString("Static"), at(235, 5), size(165, 95), wxBORDER_SUNKEN | wxST_NO_AUTORESIZE);
    auto* send = new wxButton(this, IDC_SEND, ToWx(LoadAppText(IDS_KILL_SEND)), at(180, 85), size(50, 14));
    send->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSend(); });

    m_rule = new wxComboBox(this, IDC_RULE, wxString(), at(95, 5), size(135, 14), 0, nullptr, wxCB_DROPDOWN);
    // A pick from the list and typing raise different events, so both are bound. Where one pick
    // raises both, the same request is merely built twice.
    m_rule->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { UpdateRequest(); });
    m_rule->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateRequest(); });

    new wxStaticBox(this, wxID_ANY, wxString("RequestType"), at(5, 5), size(85, 70));
    // These tables, kRequestTypeIds and m_types share one index, and that index is also the
    // request type given to the builder. A change of order has to be made in all of them.
    static const char* const kTypeNames[4] = {"RT_PAUSCHAL", "RT_FLUG", "RT_HOTEL", "RT_TRANSFER"};
    static constexpr int kTypeY[4] = {15, 29, 45, 60};
    static constexpr int kTypeWidth[4] = {68, 49, 54, 69};
    for (int type = 0; type < 4; ++type) {
        // wxRB_GROUP on the first button opens the group and the next three join it, so choosing
        // one clears the others.
        m_types[type] = new wxRadioButton(this, kRequestTypeIds[type], wxString(kTypeNames[type]), at(10, kTypeY[type]),
            size(kTypeWidth[type], 10), type == 0 ? wxRB_GROUP : 0);
        m_types[type]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateRequest(); });
    }

    m_von = new wxTextCtrl(this, IDC_VON, wxString(), at(175, 20), size(55, 14));
    m_bis = new wxTextCtrl(this, IDC_BIS, wxString(), at(175, 35), size(55, 14));
    // The labels name dates or prices: wider than the template's, so that those words show.
    m_vonLabel = new wxStaticText(this, IDC_VON_LABEL, wxString("Kill von"), at(95, 25), size(78, 8));
    m_bisLabel = new wxStaticText(this, IDC_BIS_LABEL, wxString("Kill bis"), at(95, 40), size(78, 8));
    m_margin = new wxTextCtrl(this, IDC_MARGIN, wxString("0"), at(175, 50), size(55, 14));
    new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_KILL_MARGIN)), at(95, 55), size(78, 8));
    for (wxTextCtrl* edit : {m_von, m_bis, m_margin})
        edit->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateRequest(); });
}

int CAdminDialog::RunFor(IOffersContext& context, COfferDlgBarBase&, const CString& searchParams)
{
    // The bar hands no parent: the dialog is modal to the whole program.
    CAdminDialog dialog(context, nullptr);
    // Must precede DoModal, because OnInitDialog shows these parameters and builds the first
    // request from them.
    dialog.SetSearchParams(searchParams);
    return dialog.DoModal();
}

void CAdminDialog::SetModalRunner(ModalRunner runner)
{
    Runner() = std::move(runner);
}

void CAdminDialog::SetSearchParams(const CString& searchParams)
{
    m_searchParams = searchParams;
    // Replaces any earlier builder and takes the agency name as it is now. The shown request
    // changes only with the next UpdateRequest.
    m_builder.emplace(searchParams, m_context.Agent().m_strAgencyName);
}

int CAdminDialog::DoModal()
{
    // A runner replaces the whole run: it gets the dialog before OnInitDialog and has to call that
    // itself if it needs filled controls. Its result is passed on as it is.
    if (Runner())
        return Runner()(*this);
    OnInitDialog();
    CentreOnScreen();
    return ShowModal() == IDOK ? IDOK : IDCANCEL;
}

bool CAdminDialog::OnInitDialog()
{
    // For a dialog run without SetSearchParams: UpdateRequest does nothing while there is no
    // builder.
    if (!m_builder)
        m_builder.emplace(m_searchParams, m_context.Agent().m_strAgencyName);
    m_requestText->SetLabelText(ToWx(CKillRuleRequest::PerLine(m_searchParams)));
    m_requestType = 0;
    m_types[0]->SetValue(true);
    m_rule->Clear();
    // Appended in the order of Rules(), since the selected index is later used to look up the
    // rule's flags there.
    for (const SKillRule& rule : CKillRuleRequest::Rules())
        m_rule->Append(wxString(rule.name));
    m_rule->SetSelection(0);
    // Setting the radio button and the selection from code raises no wxEVT_RADIOBUTTON or
    // wxEVT_COMBOBOX, so the first request has to be built explicitly.
    UpdateRequest();
    m_rule->SetFocus();
    return true;
}

// Passes the texts on unchecked. The rule is wxNOT_FOUND (-1) when no list entry is selected, and
// callers must test it before using it as an index.
SKillRuleInput CAdminDialog::ReadControls()
{
    SKillRuleInput input;
    for (int type = 0; type < 4; ++type) {
        if (m_types[type]->GetValue())
            input.requestType = type;
    }
    input.rule = m_rule->GetSelection();
    input.von = FromWx(m_von->GetValue());
    input.bis = FromWx(m_bis->GetValue());
    input.margin = FromWx(m_margin->GetValue());
    return input;
}

void CAdminDialog::UpdateRequest()
{
    // Also stops events raised while BuildControls is still running, when some of the controls
    // used below do not exist yet.
    if (!m_builder)
        return;
    const SKillRuleInput input = ReadControls();
    // Stored before the rule is tested, so GetRequestType follows the radio buttons even while
    // m_request stays as it was.
    m_requestType = input.requestType;
    // While the agent types into the rule's field no rule is chosen: the shown request stays
    // what "Senden" sends.
    if (input.rule < 0 || input.rule >= static_cast<int>(CKillRuleRequest::kRuleCount))
        return;
    const int flags = CKillRuleRequest::Rules()[static_cast<std::size_t>(input.rule)].flags;
    // A bound the rule does not use is only disabled: its text stays in the field and still
    // reaches Build in the input.
    m_von->Enable((flags & CKillRuleRequest::kFlagVon) != 0);
    m_bis->Enable((flags & CKillRuleRequest::kFlagBis) != 0);
    ShowLabels(flags);
    m_request = m_builder->Build(input);
    m_requestText->SetLabelText(ToWx(CKillRuleRequest::PerLine(m_request.path)));
}

void CAdminDialog::ShowLabels(int flags)
{
    const auto [von, bis] = CKillRuleRequest::LabelIds(flags);
    m_vonLabel->SetLabelText(ToWx(LoadAppText(von)));
    m_bisLabel->SetLabelText(ToWx(LoadAppText(bis)));
}

CString CAdminDialog::GetRequestText() const
{
    return FromWx(m_requestText->GetLabelText());
}

// Uses the verdict Build left in the request instead of parsing the dates again. Field 2 means
// "bis", any other value "von"; that field gets the focus with its text selected, so the agent can
// type over it. Without a shell the message goes to the log.
bool CAdminDialog::CheckDates(const SKillRuleRequest& request)
{
    if (request.datesValid)
        return true;
    wxTextCtrl* edit = request.invalidDateField == 2 ? m_bis : m_von;
    CString text;
    text.Format(LoadAppText(IDS_KILL_DATE_INVALID).GetString(), FromWx(edit->GetValue()).GetString());
    if (m_context.Shell() != nullptr)
        m_context.Shell()->ShowMessage(text, kIconExclamation);
    else
        WriteApplicationLog(L"Killregeln: " + text, false, false);
    edit->SetFocus();
    edit->SelectAll();
    return false;
}

void CAdminDialog::OnSend()
{
    UpdateRequest();
    if (!CheckDates(m_request))
        return;
    // The dialog stays open when the connection fails: "Senden" tries again.
    if (!g_sslConnection.Connect())
        return;
    // The request is described by globals, so path and body must be in place before it is started.
    // The body is emptied because an earlier request may have left its own there.
    g_sslConnection.SetRequestPath(m_request.path.Std());
    g_strRequestBody.Empty();
    // Set before the start, so that even an immediate answer finds the wait already on and can end
    // it. In the reverse order the wait cursor could remain.
    SetWaiting(true);
    RequestThreadData(m_requestTarget.GetSafeHwnd(), true, false);
}

void CAdminDialog::SetWaiting(bool waiting)
{
    m_waiting = waiting;
    SetCursor(waiting ? wxCursor(wxCURSOR_WAIT) : wxNullCursor);
}

LRESULT CAdminDialog::OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The answer is not read: it only ends the wait.
    if (message == UM_REQUESTDATA) {
        SetWaiting(false);
    } else if (message == UM_REQUESTDONE) {
        // The wait ends before the error is shown, so the message does not appear under a wait
        // cursor. If both messages arrive, the second reset changes nothing. For a WinINet error
        // lParam carries the error code.
        SetWaiting(false);
        if (wParam == REQUESTDONE_WININET_ERROR) {
            m_context.ShowConnectionError(static_cast<DWORD>(lParam));
        }
    }
    return 0;
}

void CAdminDialog::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        End(IDCANCEL);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // A focused button takes Enter as its click; elsewhere Enter is the hidden default
        // button, which closes without sending.
        if (dynamic_cast<wxButton*>(FindFocus()) != nullptr) {
            event.Skip();
            return;
        }
        End(IDOK);
        return;
    default:
        // Without Skip the hook would swallow the key, and nothing could be typed into the fields.
        event.Skip();
    }
}

// The first call decides the result and later ones are ignored. EndModal is allowed only while the
// dialog is modal; under an installed runner it may not be, and then it is just hidden. m_ended is
// not reset, so one object serves one run.
void CAdminDialog::End(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    if (IsModal())
        EndModal(result);
    else
        Hide();
}
