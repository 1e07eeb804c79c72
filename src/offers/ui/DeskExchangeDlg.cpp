/*
 * Lists the packages provided for one agent, loads a chosen one through a callback or deletes them
 * all. Each of these actions ends in StartRequest, which notes the kind of request in m_request;
 * the answer comes back through m_target to OnRequestMessage, and OnRequestData picks the reader
 * by the noted kind. m_request and m_selectedOffer are the shared state: they decide whether a
 * load may begin and which offer it asks for. The first list is requested in the constructor, so
 * the global connection and the request service must be usable by then.
 */
#include "offers/ui/DeskExchangeDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "application/OffersContext.h"
#include "common/AppStrings.h"
#include "platform/wx/AccessibleLabels.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "offers/OffersStringIds.h"
#include "common/WindowMessageIds.h"
#include "net/SslConnection.h"
#include "platform/wx/WxConversions.h"

namespace {

constexpr UINT kIconExclamation = 0x30;

// Puts the names into one line for the log and the message: the names A and B give "A, B", and an
// empty vector gives an empty text.
CString Joined(const std::vector<CString>& names)
{
    CString text;
    for (const CString& name : names)
        text += (text.IsEmpty() ? L"" : L", ") + name;
    return text;
}

}  // namespace

CSpectrHandShake::CSpectrHandShake(IOffersContext& context, wxWindow* parent, int userId, Loader load)
    : m_context(context)
    , m_userId(userId)
    , m_load(std::move(load))
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnRequestMessage(message, wParam, lParam); })
{
    Create(parent, IDD, ToWx(LoadAppText(IDS_MENU_SPECTRANE)), wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
    m_ask = [this](const CString& question) {
        return wxMessageBox(ToWx(question), GetTitle(), wxYES_NO | wxICON_QUESTION, this) == wxYES;
    };
    // Without a shell the message is dropped; the log line that is written before each message is
    // then what remains.
    m_show = [this](const CString& text) {
        if (m_context.Shell() != nullptr)
            m_context.Shell()->ShowMessage(text, kIconExclamation);
    };
    BuildControls();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RequestOfferList(); }, IDC_REFRESH);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { RequestOffer(); }, IDC_LOAD);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemoveOffers(); }, IDC_DELETE);
    Bind(wxEVT_LIST_ITEM_SELECTED, &CSpectrHandShake::OnItemSelected, this, IDC_PACKAGES);
    Bind(
        wxEVT_LIST_ITEM_ACTIVATED,
        [this](wxListEvent& event) {
            // The activated row itself names the offer, so loading does not depend on a selection
            // event having come first.
            m_selectedOffer = static_cast<DWORD>(m_list->GetItemData(event.GetIndex()));
            RequestOffer();
        },
        IDC_PACKAGES);
    Bind(wxEVT_CHAR_HOOK, &CSpectrHandShake::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(wxID_CANCEL); });

    EnableControls(false);
    RequestOfferList();
}

CSpectrHandShake::~CSpectrHandShake()
{
    // A request still running answers into nothing once the dialog is gone.
    if (m_request != ERequest::None)
        RequestThreadData(nullptr, false, false);
    m_target.Destroy();
}

// An end of the modal loop other than wxID_OK, which LoadOffer sets after handing the form over,
// counts as IDCANCEL for the caller.
int CSpectrHandShake::DoModal()
{
    CentreOnParent();
    return ShowModal() == wxID_OK ? IDOK : IDCANCEL;
}

void CSpectrHandShake::BuildControls()
{
    const auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
    m_action = new wxChoice(this, IDC_ACTION, wxDefaultPosition, size(180, -1));
    m_action->Append(ToWx(LoadAppText(IDS_DESK_RECEIVED)), reinterpret_cast<void*>(1));
    // RequestOfferList gives up when no action is chosen, so the single entry is selected before
    // the constructor asks for the list.
    m_action->SetSelection(0);
    m_refresh = new wxButton(this, IDC_REFRESH, ToWx(LoadAppText(IDS_DESK_REFRESH)));
    m_list = new wxListCtrl(this, IDC_PACKAGES, wxDefaultPosition, size(431, 127),
        wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES | wxBORDER_SUNKEN);
    const std::pair<UINT, int> columns[] = {
        {IDS_DESK_COL_NUMBER, 40}, {IDS_DESK_COL_TYPE, 100}, {IDS_DESK_COL_PROVIDER, 100}, {IDS_DESK_COL_PACKAGE, 300}};
    // A column is at least as wide as its header ("Bereit gestellt von" is wider than 100).
    const int padding = FromDIP(14);
    // At 100 % scaling a header of 120 pixels widens a column of 100 to 134, while a header of 60
    // pixels (74 with the padding) leaves it at 100.
    for (int i = 0; i < 4; ++i) {
        const wxString header = ToWx(LoadAppText(columns[i].first));
        m_list->InsertColumn(i, header, wxLIST_FORMAT_LEFT,
            std::max(FromDIP(columns[i].second), m_list->GetTextExtent(header).x + padding));
    }
    m_delete = new wxButton(this, IDC_DELETE, ToWx(LoadAppText(IDS_DESK_DELETE_LIST)));
    m_loadButton = new wxButton(this, IDC_LOAD, ToWx(LoadAppText(IDS_DESK_LOAD)));
    m_status = new wxStaticText(this, wxID_ANY, wxEmptyString);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(new wxStaticText(this, wxID_ANY, ToWx(LoadAppText(IDS_DESK_ACTION))), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
        FromDIP(6));
    top->Add(m_action, 0, wxALIGN_CENTER_VERTICAL);
    top->AddStretchSpacer();
    top->Add(m_refresh, 0, wxALIGN_CENTER_VERTICAL);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(m_status, 1, wxALIGN_CENTER_VERTICAL);
    bottom->Add(m_delete, 0, wxRIGHT, FromDIP(6));
    bottom->Add(m_loadButton, 0);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, FromDIP(8));
    sizer->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(8));
    sizer->Add(bottom, 0, wxEXPAND | wxALL, FromDIP(8));
    SetSizerAndFit(sizer);
    NameControlsByTheirLabels(this);
    m_delete->SetDefault();
}

// Locks the controls for the time of a request and frees them after it. The load button also needs
// a chosen offer, so it stays grey after a new list until a row is selected.
void CSpectrHandShake::EnableControls(bool enable)
{
    m_delete->Enable(enable);
    m_refresh->Enable(enable);
    m_list->Enable(enable);
    m_action->Enable(enable);
    m_loadButton->Enable(enable && m_selectedOffer != kNoOffer);
    // The focus can be lost when the control that holds it is disabled; the list then takes it, so
    // that the keyboard keeps working.
    if (enable && FindFocus() == nullptr)
        m_list->SetFocus();
}

CString CSpectrHandShake::StatusText() const
{
    return FromWx(m_status->GetLabel());
}

void CSpectrHandShake::SetStatus(const CString& text)
{
    m_status->SetLabel(ToWx(text));
}

void CSpectrHandShake::Tell(const CString& text)
{
    if (m_show)
        m_show(text);
}

// ---------------------------------------------------------------- requests

bool CSpectrHandShake::StartRequest(ERequest request, const CString& path)
{
    // Stops a request that is still running: the service is shared, and the answer to the old
    // request must not be taken for the answer to the new one.
    RequestThreadData(nullptr, false, false);
    if (!g_sslConnection.Connect()) {
        WriteApplicationLog(L"Spectrane: keine Verbindung zum Server");
        // Without a connection no message will come that could free the controls, so it is done
        // here; m_request goes back to None to let the agent try again.
        m_request = ERequest::None;
        EnableControls(true);
        return false;
    }
    // The kind is noted before the request starts, because OnRequestData has nothing else to tell
    // a list from a package.
    m_request = request;
    g_sslConnection.SetRequestPath(path.Std());
    // The request body is global as well, so a text left there by another request is removed.
    g_strRequestBody.Empty();
    SetCursor(wxCursor(wxCURSOR_WAIT));
    RequestThreadData(m_target.GetSafeHwnd(), true, false);
    return true;
}

// Forgets the chosen offer, as its row goes away with the old list. A running request is no
// obstacle here, since StartRequest replaces it; RequestOffer and OnRemoveOffers refuse in that
// case.
void CSpectrHandShake::RequestOfferList()
{
    EnableControls(false);
    m_selectedOffer = kNoOffer;
    if (m_action->GetSelection() == wxNOT_FOUND) {
        EnableControls(true);
        return;
    }
    SetStatus(CString());
    StartRequest(ERequest::OfferList, CDeskExchange::OfferListPath(m_userId));
}

void CSpectrHandShake::RequestOffer()
{
    if (m_selectedOffer == kNoOffer || m_request != ERequest::None)
        return;
    EnableControls(false);
    StartRequest(ERequest::Offer, CDeskExchange::OfferPath(m_userId, m_selectedOffer));
}

void CSpectrHandShake::OnRemoveOffers()
{
    // The running request is tested first, so the question does not appear when the deletion could
    // not start anyway.
    if (m_request != ERequest::None || !m_ask(LoadAppText(IDS_DESK_DELETE_QUESTION)))
        return;
    EnableControls(false);
    StartRequest(ERequest::RemoveAll, CDeskExchange::RemovePath(m_userId));
}

LRESULT CSpectrHandShake::OnRequestMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_REQUESTDATA) {
        SetCursor(wxNullCursor);
        OnRequestData();
    } else if (message == UM_REQUESTDONE) {
        SetCursor(wxNullCursor);
        // The kind is cleared before the failure is reported, which lets the next try start. A
        // cancelled request, or an end that comes after OnRequestData has taken the answer, has
        // nothing to report and leaves the controls as they are.
        const ERequest failed = m_request;
        m_request = ERequest::None;
        if (wParam == REQUESTDONE_CANCELLED || failed == ERequest::None)
            return 0;
        CString line;
        line.Format(L"Spectrane: Anfrage gescheitert (%d, %ld)", static_cast<int>(wParam), static_cast<long>(lParam));
        WriteApplicationLog(line);
        if (wParam == REQUESTDONE_WININET_ERROR) {
            m_context.ShowConnectionError(static_cast<DWORD>(lParam));
        } else {
            CString status;
            // Here lParam is shown as an HTTP status: 503 puts "HTTP 503" into the server error
            // text.
            status.Format(L"HTTP %ld", static_cast<long>(lParam));
            CString text;
            text.Format(LoadAppText(IDS_DESK_SERVER_ERROR).GetString(), status.GetString());
            Tell(text);
        }
        // The agent can try again.
        EnableControls(true);
    }
    return 0;
}

void CSpectrHandShake::OnRequestData()
{
    const ERequest request = m_request;
    // No request counts as running while the answer is handled: ShowOfferList selects the first
    // row, and OnItemSelected frees the load button only when m_request is None.
    m_request = ERequest::None;
    const CString answer = TakeRequestAnswer();
    switch (request) {
    case ERequest::RemoveAll:
        // The script's answer says nothing.
        m_list->DeleteAllItems();
        m_selectedOffer = kNoOffer;
        WriteApplicationLog(L"Spectrane: Liste gelöscht");
        Tell(LoadAppText(IDS_DESK_DELETED));
        EnableControls(true);
        break;
    case ERequest::OfferList:
        ShowOfferList(CDeskExchange::ReadOfferList(answer));
        break;
    case ERequest::Offer:
        LoadOffer(CDeskExchange::ReadOffer(answer));
        break;
    case ERequest::None:
        break;
    }
}

void CSpectrHandShake::ShowOfferList(const SDeskPackageList& list)
{
    // The old rows go whatever the answer says, so a server error or an unreadable answer leaves
    // an empty list and not outdated packages.
    m_list->DeleteAllItems();
    switch (list.status) {
    case SDeskPackageList::EStatus::Unreadable:
        WriteApplicationLog(L"Spectrane: Paketliste nicht lesbar");
        Tell(LoadAppText(IDS_DESK_UNREADABLE));
        break;
    case SDeskPackageList::EStatus::ServerError: {
        WriteApplicationLog(L"Spectrane: Server meldet " + list.serverText);
        CString text;
        text.Format(LoadAppText(IDS_DESK_SERVER_ERROR).GetString(), list.serverText.GetString());
        Tell(text);
        break;
    }
    case SDeskPackageList::EStatus::Listed: {
        CString line;
        line.Format(L"Spectrane: %d Pakete", static_cast<int>(list.packages.size()));
        WriteApplicationLog(line);
        for (int i = 0; i < static_cast<int>(list.packages.size()); ++i) {
            const SDeskPackage& package = list.packages[i];
            const long row = m_list->InsertItem(i, ToWx(CDeskExchange::RowNumber(i)));
            // The offer's id is kept as the row's item data. OnItemSelected and the activation
            // handler read it back from there, so requests do not depend on the row number shown.
            m_list->SetItemData(row, static_cast<long>(package.offerId));
            m_list->SetItem(row, 1, ToWx(package.packageType));
            m_list->SetItem(row, 2, ToWx(package.userName));
            m_list->SetItem(row, 3, ToWx(package.name));
        }
        SetStatus(list.packages.empty() ? LoadAppText(IDS_DESK_EMPTY) : CString());
        break;
    }
    }
    // The controls come back before the first row is selected: a disabled list cannot take the
    // focus, and the selection event then sets m_selectedOffer and frees the load button.
    EnableControls(true);
    if (m_list->GetItemCount() > 0) {
        m_list->SetFocus();
        m_list->SetItemState(
            0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
    }
}

// Closes the dialog with wxID_OK once a readable package has been handed over. A failure shows its
// text and frees the controls, so the agent can choose another package.
void CSpectrHandShake::LoadOffer(const SDeskOffer& offer)
{
    CString text;
    switch (offer.status) {
    case SDeskOffer::EStatus::Loaded:
        WriteApplicationLog(L"Spectrane: Paket geladen");
        if (m_load) {
            // The form is handed over while the dialog still stands; the return passes by
            // EnableControls because the dialog is closing.
            m_load(offer.form);
            EndModal(wxID_OK);
            return;
        }
        break;
    case SDeskOffer::EStatus::InvalidFields:
        WriteApplicationLog(L"Spectrane: Paket mit ungültigen Werten: " + Joined(offer.invalidFields));
        text.Format(LoadAppText(IDS_DESK_INVALID_FIELDS).GetString(), Joined(offer.invalidFields).GetString());
        Tell(text);
        break;
    case SDeskOffer::EStatus::ServerError:
        WriteApplicationLog(L"Spectrane: Server meldet " + offer.serverText);
        text.Format(LoadAppText(IDS_DESK_SERVER_ERROR).GetString(), offer.serverText.GetString());
        Tell(text);
        break;
    case SDeskOffer::EStatus::Unreadable:
        WriteApplicationLog(L"Spectrane: Paket nicht lesbar");
        Tell(LoadAppText(IDS_DESK_UNREADABLE));
        break;
    }
    EnableControls(true);
}

void CSpectrHandShake::OnItemSelected(wxListEvent& event)
{
    m_selectedOffer = static_cast<DWORD>(m_list->GetItemData(event.GetIndex()));
    m_loadButton->Enable(m_request == ERequest::None);
}

// Escape closes the dialog even while a request runs, and the destructor then stops that request.
// Other keys are skipped on, or the controls would not hear them.
void CSpectrHandShake::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        EndModal(wxID_CANCEL);
        return;
    }
    event.Skip();
}
