/*
 * Carries out what reaches the program from outside its search forms: customers and offers for the
 * booking mask, protocol URLs, calls from page script and search requests given as text. A posted
 * hand-over waits in one pending slot behind a timer; it is taken out under the lock and then runs
 * without it. Protocol URLs are refused or put to the agent according to their sender before they
 * log in, open tabs or send messages to a search bar. Booking data travels through the workspace
 * records: the steps store it in a tab's record, and TransferToWebMask turns the record of the
 * first web mask tab into JSON for its page.
 */
#include "application/ui/FrameHandOvers.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/splitter.h>

#include <ctime>

#include "export/ExportType.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "common/ProtocolUrl.h"
#include "common/RequestService.h"
#include "application/ApplicationStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "export/ui/MaskeView.h"
#include "application/ui/MainFrame.h"
#include "application/BookingStartRequest.h"
#include "application/CustomerHandOverPlan.h"
#include "application/ExternalSearchRequest.h"
#include "application/MarketplaceHandOver.h"
#include "application/OfferViewApp.h"
#include "application/RentalCarMaskXml.h"
#include "application/ServiceCenterHandOver.h"
#include "application/TaqMaskParams.h"
#include "application/WebContentPlan.h"
#include "application/WebMaskJson.h"
#include "application/WebStartLoginDecision.h"
#include "application/WebStartRequest.h"
#include "application/WorkspaceFlags.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/StdGrid.h"
#include "shell/ui/GadgetsFrame.h"
#include "net/LoginList.h"
#include "net/UrlDirectory.h"
#include "net/ui/LoginDlg.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/MessageBox.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBar.h"
#include "search/ui/OfferDlgBarNurFlug.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/TabDlgBar.h"

using namespace WorkspaceFlags;

namespace {

// This and the next two constants number entries of the URL directory. The two mask entries are
// fetched with GetUrl as the start of an address, the lookup entry with GetPath for a web start.
constexpr int kWebMaskUrlEntry = 13;
constexpr int kTaqMaskUrlEntry = 11;
constexpr int kLookupEntry = 32;
constexpr int kServiceCenterPage = 9;
constexpr int kFormResetButton = 1012;

void Log(const CString& text)
{
    WriteApplicationLog(text, false, false);
}

// A travel type outside 652 to 655 gives "Unknown", so the offerType parameter is never left
// without a value; 653 gives "Hotel".
const wchar_t* OfferTypeWord(LPARAM travelType)
{
    switch (travelType) {
    case 652:
        return L"Flight";
    case 653:
        return L"Hotel";
    case 654:
        return L"Package";
    case 655:
        return L"Villas";
    default:
        return L"Unknown";
    }
}

CString Country(const COfferViewApp& app)
{
    return app.Agent().m_strCountry;
}

CString Language(const COfferViewApp& app)
{
    return app.Program().m_strLanguage;
}

// Any sender value without a case of its own counts as a second start. FromPage agrees with this,
// so such a sender is not asked the page questions.
const wchar_t* SenderText(WPARAM sender)
{
    switch (sender) {
    case HANDOVER_FROM_IDLE_PASS:
        return L"idle pass";
    case HANDOVER_FROM_WEB_PAGE:
        return L"web page";
    case HANDOVER_FROM_FOREIGN_PAGE:
        return L"foreign web page";
    default:
        return L"second start";
    }
}

bool FromPage(WPARAM sender)
{
    return sender == HANDOVER_FROM_WEB_PAGE || sender == HANDOVER_FROM_FOREIGN_PAGE;
}

// A name a page chose, as a question may show it: one line, not longer than a name is.
CString ShownName(const CString& name)
{
    constexpr int kLongestShown = 64;
    CString shown;
    // Line breaks, tabs and other characters below the space become spaces, so a name cannot add
    // lines to the question. A name of 70 characters is cut to its first 64.
    for (int i = 0; i < name.GetLength() && shown.GetLength() < kLongestShown; ++i)
        shown += name[i] < L' ' ? L' ' : name[i];
    return shown;
}

// A value that is not a string, null included, gives an empty text. The check comes first because
// JsonCpp throws when asString is called on an array or object.
CString JsonText(const Json::Value& value)
{
    return value.isString() ? CString(Utf8ToWide(value.asString())) : CString();
}

}  // namespace

CFrameHandOvers::CFrameHandOvers(IFrameWindow& frame)
    : CFramePart(frame)
{ }

// ---------------------------------------------------------------- replaceable steps

int CFrameHandOvers::RunCustomerDataDialog(
    const SPending& pending, const std::vector<CNewCustomerDataDlg::Choice>& choices, int& chosen)
{
    // A runner that replaces the dialog has to set `chosen` itself; the caller reads it when the
    // answer is IDOK.
    if (m_customerDataRunner)
        return m_customerDataRunner(pending.midOffice, pending.mask, choices, chosen);
    CNewCustomerDataDlg dialog(&m_frame.Window(), pending.midOffice, pending.mask, choices);
    const int answer = dialog.DoModal();
    chosen = dialog.m_nChoice;
    return answer;
}

// Null when the tab has no gadgets frame or the widget found is not a CKLHtmlView, so callers must
// check the result.
CKLHtmlView* CFrameHandOvers::FindWidget(SPLITTER& workspace, const CString& name)
{
    if (m_widgetLookup)
        return m_widgetLookup(workspace, name);
    if (workspace.pGadgetsFrame == nullptr)
        return nullptr;
    return dynamic_cast<CKLHtmlView*>(workspace.pGadgetsFrame->FindHtmlWidget(name, TRUE));
}

BOOL CFrameHandOvers::CallPage(CKLHtmlView& view, int function, const CString& argument)
{
    return m_pageCall ? m_pageCall(view, function, argument) : view.CallJSVoidFunction(function, argument);
}

int CFrameHandOvers::RunLogin(const CString& user, const CString& password, const CString& agency, int role, DWORD kid)
{
    // A replaced runner also stands in for the busy check below, so it may return kLoginBusy
    // itself.
    if (m_loginRunner)
        return m_loginRunner(user, password, agency, role, kid);
    // One login at a time: a URL that arrives while the agent logs in does not open a second one.
    if (CLoginDlg::IsAnyOpen()) {
        Log(L"Anmeldung aus URL übergangen: eine Anmeldung läuft bereits.");
        // A result of its own, apart from IDCANCEL: callers end the program's start after a
        // cancelled login without a session, and a login that is still open must not be taken for
        // that.
        return kLoginBusy;
    }
    // With a nonzero kid the dialog is opened for that kid, and user, password, agency and role
    // are ignored.
    if (kid != 0) {
        CLoginDlg login(&m_frame.Window(), AfxGetApp()->NetContext(), -1, static_cast<int>(kid));
        // wxWidgets has its own numbers for the dialog buttons; they are mapped here so that the
        // callers and a replaced runner share IDOK and IDCANCEL.
        return login.DoModal() == wxID_OK ? IDOK : IDCANCEL;
    }
    CLoginDlg login(&m_frame.Window(), AfxGetApp()->NetContext(), user, password, agency, static_cast<UINT>(role));
    return login.DoModal() == wxID_OK ? IDOK : IDCANCEL;
}

// A page shown inside the program can open the program's URLs: a start from there that logs in,
// changes the agent, sends credentials or opens a booking mask waits for the agent. The
// program's own start and a second start are the agent's; only a web start's login asks on
// those roads too (LoginAgreed), since a link's credentials are not the agent's.
bool CFrameHandOvers::AgentConfirms(WPARAM sender, UINT questionId)
{
    // For a sender that is no page the first operand already decides: no text is loaded and
    // nothing is asked.
    return !FromPage(sender) || Ask(questionId, LoadAppText(questionId)) == IDYES;
}

int CFrameHandOvers::Ask(UINT questionId, const CString& question)
{
    // The replaced question gets the id alone, not the finished text with the names filled in.
    if (m_frame.ReplacedQuestion())
        return m_frame.ReplacedQuestion()(questionId);
    // No is the default button, and any answer other than Yes is returned as IDNO, so a start
    // needs an explicit Yes.
    return CMessageBox::Show(ToWx(question), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, &m_frame.Window()) == wxYES
        ? IDYES
        : IDNO;
}

// A page of another host has no say over the program: whatever its URL asks for is not done.
bool CFrameHandOvers::RefusedFromForeignPage(WPARAM sender, const wchar_t* handler)
{
    // True tells the caller to stop. The three URL handlers ask this before they parse the URL or
    // change anything.
    if (sender != HANDOVER_FROM_FOREIGN_PAGE)
        return false;
    Log(CString(handler) + L": Aufruf einer fremden Webseite abgelehnt.");
    return true;
}

// For a login that was cancelled while nobody is logged in; callers check that the session's kid
// is 0 first, since a running session goes on after a cancel.
void CFrameHandOvers::EndAfterCancelledLogin()
{
    AfxGetApp()->ForgetLoginKid();
    if (m_cancelledLoginEnd)
        m_cancelledLoginEnd();
}

void CFrameHandOvers::ShowMessage(UINT textId)
{
    // The replaced question serves for plain messages too; its answer is ignored here.
    if (m_frame.ReplacedQuestion()) {
        m_frame.ReplacedQuestion()(textId);
        return;
    }
    CMessageBox::Show(ToWx(LoadAppText(textId)), wxOK | wxICON_EXCLAMATION, &m_frame.Window());
}

void CFrameHandOvers::BringFrameToFront()
{
    // Raise changes the stacking order but does not restore a minimised window, hence the check
    // before it.
    if (m_frame.Window().IsIconized())
        m_frame.Window().Iconize(false);
    m_frame.Window().Raise();
    m_frame.Window().SetFocus();
}

int CFrameHandOvers::ScanEnd() const
{
    // An index below this end is valid in the tab strip and in the workspace records, even if
    // their counts differ: with 5 tabs and 4 records a scan stops after index 3.
    return std::min(Bars().GetTabStrip()->GetTabCount(), static_cast<int>(Tabs().WorkspaceRecords().size()));
}

// ---------------------------------------------------------------- the deferred hand-over

void CFrameHandOvers::PostBookingMaskTransfer(
    const CODR_MaskData& mask, const CODR_MidOffice& midOffice, const CODR_OfferData& offer, int action)
{
    std::lock_guard lock(m_lock);
    // A customer needs mask and mid-office content together, an offer is enough alone. Anything
    // else is dropped here and leaves an earlier pending hand-over and its timer untouched.
    if (!((mask.HasContent() && midOffice.HasContent()) || offer.HasContent()))
        return;
    // There is one slot and no queue: a posting replaces an earlier one that has not been taken
    // out yet.
    m_pending.mask = mask;
    m_pending.midOffice = midOffice;
    m_pending.offer = offer;
    m_pending.action = action;
    // Started anew, so the delay counts from the latest posting, and two postings in quick
    // succession lead to one run with the data of the second.
    KillTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerHandOver);
    SetTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerHandOver, kHandOverDelay);
}

void CFrameHandOvers::ProcessBookingMaskTransfer()
{
    // A modal dialog keeps handling timers, so this method can be entered again while a hand-over
    // runs. A second one started then could open or change tabs while the first still works with
    // tab indices from its plan.
    if (m_carryingOut) {
        // The timer fired inside the customer dialog of the hand-over that runs: this one waits.
        SetTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerHandOver, kHandOverDelay);
        return;
    }
    const int action = PendingAction();
    if (action == None)
        return;
    if (action == CustomerHandOver)
        ApplyCustomerTransfer();
    else if (action == OfferHandOver)
        ApplyOfferTransfer();
    else
        TakePending();
    // Reached after each kind of hand-over, also when the agent cancelled the customer dialog.
    if (COfferViewApp* app = AfxGetApp())
        app->MarkOneHotelSearch();
}

// Copied out and emptied under the lock; the dialogs and pages that follow run without it, so a
// hand-over posted meanwhile is kept for its own turn.
CFrameHandOvers::SPending CFrameHandOvers::TakePending()
{
    std::lock_guard lock(m_lock);
    SPending pending = m_pending;
    // With the action at None the next timer call returns early, so the same hand-over is not
    // carried out twice. The offer stays in the slot, but is not reached until a new posting has
    // overwritten it.
    m_pending.action = None;
    m_pending.mask.Clear();
    m_pending.midOffice.Clear();
    return pending;
}

void CFrameHandOvers::ApplyCustomerTransfer()
{
    const SPending pending = TakePending();
    // Set after the slot was emptied: a hand-over posted from here on lands in the free slot, and
    // its timer call sees the flag and waits.
    m_carryingOut = true;
    CarryOutCustomerTransfer(pending);
    m_carryingOut = false;
}

void CFrameHandOvers::ApplyOfferTransfer()
{
    const SPending pending = TakePending();
    m_carryingOut = true;
    CarryOutOfferTransfer(pending);
    m_carryingOut = false;
}

int CFrameHandOvers::PendingAction()
{
    std::lock_guard lock(m_lock);
    return m_pending.action;
}

// Stops the timer but keeps the pending data; the next posting starts the timer again. The result
// is TRUE whether or not a timer was running.
BOOL CFrameHandOvers::StopHandOverTimer()
{
    KillTimer(m_frame.GetSafeHwnd(), CMainFrame::TimerHandOver);
    return TRUE;
}

void CFrameHandOvers::CarryOutOfferTransfer(const SPending& pending)
{
    // A mask among the fixed tabs in front is no customer's: the offer goes to none of them.
    const int index = WebMaskWorkspace(Tabs().GetFixedTabs());
    if (index < 0) {
        // Without any web booking mask the program's own mask takes the offer; a web mask only
        // among the fixed tabs belongs to no customer and gets nothing either.
        if (WebMaskWorkspace() < 0)
            HandOfferToOwnMask(pending.offer);
        return;
    }
    SPLITTER& workspace = Tabs().WorkspaceRecords()[index];
    // The former customer has to go before the offer is sent. TransferToWebMask marks the offer as
    // MIDOFFICE as soon as mask data has content, and it would pass the old customer on to the
    // page with it.
    workspace.maskData.Clear();
    workspace.midOffice.Clear();
    workspace.offerData = pending.offer;
    BringFrameToFront();
    TransferToWebMask();
    Bars().GetTabStrip()->SelectTab(index, false);
}

void CFrameHandOvers::HandOfferToOwnMask(const CODR_OfferData& offer)
{
    BringFrameToFront();
    // The bar is fetched after this call because opening the booking tab can change which bar is
    // current.
    Pages().OpenOnlineBookingTab({});
    COfferDlgBarBase* bar = Bars().GetCurrentBar();
    if (bar == nullptr)
        return;
    // The bar asks the export service for the offer's mask record and fills the mask with it.
    const CString request = OwnMaskOfferRequest(offer);
    Log(L"Angebot in die Buchungsmaske: " + offer.m_strOfferID);
    // Sent, not posted: the message carries the address of the local `request`, which must still
    // exist while the bar handles it.
    SendMessage(bar->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&request));
}

void CFrameHandOvers::CarryOutCustomerTransfer(const SPending& given)
{
    // An offer alone is accepted for posting, so a customer hand-over without both halves is
    // possible and ends here before any dialog opens.
    if (!given.mask.HasContent() || !given.midOffice.HasContent())
        return;
    // A copy, because the agency number that came with the hand-over is replaced by the program's
    // own, and the dialog, the plan and the stored records must all see the same one.
    SPending pending = given;
    COfferViewApp* app = AfxGetApp();
    if (app != nullptr)
        pending.midOffice.m_strAgencyNo = *app->GetAgencyNo();

    // The plan decides on this snapshot. Its indices are used on WorkspaceRecords afterwards, so
    // each record needs its entry, in the same order, with none skipped.
    std::vector<CCustomerHandOverPlan::Workspace> workspaces;
    for (int i = 0; i < static_cast<int>(Tabs().WorkspaceRecords().size()); ++i) {
        const SPLITTER& workspace = Tabs().WorkspaceRecords()[i];
        CString label;
        Bars().GetTabStrip()->GetTabText(label, i);
        workspaces.push_back({workspace.nFlags, workspace.nTabId, workspace.midOffice,
            workspace.maskData.m_customer.DisplayName(), label});
    }
    const CString name = pending.mask.m_customer.DisplayName();
    const CCustomerHandOverPlan plan(workspaces, Tabs().GetFixedTabs(), ScanEnd(), Tabs().GetCurrentIndex(),
        WebMaskWorkspace(), pending.midOffice, name, LoadAppText);

    BringFrameToFront();
    std::vector<CNewCustomerDataDlg::Choice> choices;
    for (const auto& choice : plan.Choices())
        choices.push_back({choice.label, choice.value});
    int chosen = 0;
    // On cancel no tab has been changed yet. The pending slot is already empty, so the hand-over
    // is gone and is not offered again.
    if (RunCustomerDataDialog(pending, choices, chosen) != IDOK)
        return;

    // The outcome names tabs by index and may name none, so each index goes through `valid` before
    // use.
    const CCustomerHandOverPlan::Outcome outcome = plan.Decide(chosen);
    auto& all = Tabs().WorkspaceRecords();
    // The size is read at each call, so a tab that NewCustomerTab adds below is counted.
    const auto valid = [&all](int index) { return index >= 0 && index < static_cast<int>(all.size()); };
    if (outcome.openNewTab) {
        Tabs().NewCustomerTab(outcome.label);
        // The workspace is fetched after the tab was opened, since the data belongs to the new tab
        // and not to the one that was current before.
        if (SPLITTER* created = Tabs().GetCurrentWorkspace()) {
            created->midOffice = pending.midOffice;
            created->maskData = pending.mask;
        }
    }
    if (valid(outcome.target)) {
        all[outcome.target].maskData = pending.mask;
        // The customer's mask data is replaced in any case, the mid-office data when the plan says
        // so; otherwise the tab keeps what it had.
        if (outcome.targetMidOffice)
            all[outcome.target].midOffice = pending.midOffice;
    }
    if (valid(outcome.rename))
        Bars().GetTabStrip()->RenameTab(outcome.label, outcome.rename);
    const int mask = plan.MaskWorkspace();
    if (outcome.maskGetsData && valid(mask)) {
        all[mask].maskData = pending.mask;
        if (outcome.maskMidOffice)
            all[mask].midOffice = pending.midOffice;
        // nTabId ties a mask tab to the customer tab with the same id, as
        // CopyCustomerToBookingMaskTab sets it. 0 cuts that tie, so the mask is no longer taken
        // for the former customer's.
        if (outcome.maskLeavesCustomer)
            all[mask].nTabId = 0;
    }
    // Must follow the assignments above, because the transfer reads everything from the mask tab's
    // record.
    if (outcome.transfer)
        TransferToWebMask();
    if (valid(outcome.select))
        Bars().GetTabStrip()->SelectTab(outcome.select, false);
}

// ---------------------------------------------------------------- the web booking mask

int CFrameHandOvers::WebMaskWorkspace(int from) const
{
    const int end = ScanEnd();
    // Gives the first web mask at or behind `from`, or -1. With masks at 1 and 4, `from` 2 gives
    // 4; a negative `from` counts as 0.
    for (int i = std::max(from, 0); i < end; ++i) {
        if (Tabs().WorkspaceRecords()[i].nFlags & WebBookingMask)
            return i;
    }
    return -1;
}

void CFrameHandOvers::TransferToWebMask()
{
    // The target is the first web mask tab, whichever tab is current; callers store what the page
    // shall get in that record first.
    const int index = WebMaskWorkspace();
    if (index < 0)
        return;
    SPLITTER& workspace = Tabs().WorkspaceRecords()[index];
    CKLHtmlView* widget = FindWidget(workspace, L"KLWebMask");
    if (widget == nullptr) {
        ShowMessage(IDS_WEBMASK_TRANSFER_FAILED);
        return;
    }
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    // Set at each transfer, so the page gets the program's present agency number whatever the
    // stored mid-office data held.
    workspace.midOffice.m_strAgencyNo = *app->GetAgencyNo();
    // Customer data in the mask marks the offer's source as mid-office; without it the source
    // stays as it was read.
    if (workspace.maskData.HasContent())
        workspace.offerData.m_nOfferSource = CODR_OfferData::MIDOFFICE;
    const CString json = CWebMaskJson::Build({*app->GetODRIdentification(), *app->GetODRApplication(),
        workspace.midOffice, workspace.offerData, workspace.maskData, workspace.strFlightId, workspace.strSessionId});
    CallPage(*widget, kTransferToBookingMask, json);
    // The JSON holds customer data and goes to the log in debug mode alone.
    if (app->Switches().m_dwSwitches & Switch0::DebugMode)
        Log(L"Aufruf Webmask: " + json);
}

void CFrameHandOvers::CopyCustomerToBookingMaskTab()
{
    const SPLITTER* current = Tabs().GetCurrentWorkspace();
    // Either flag is enough. Tabs of other kinds hold no customer to copy, so the mask keeps its
    // own.
    if (current == nullptr || !(current->nFlags & (Classic | GridWidgets)))
        return;
    const int index = WebMaskWorkspace();
    if (index < 0)
        return;
    SPLITTER& mask = Tabs().WorkspaceRecords()[index];
    // The id goes along with the data, which lets ResetConsultationTab find this mask later. The
    // page itself is not called here; that takes a TransferToWebMask.
    mask.nTabId = current->nTabId;
    mask.midOffice = current->midOffice;
    mask.maskData = current->maskData;
}

void CFrameHandOvers::ReadBookingParameters(SPLITTER& workspace, WPARAM wParam, LPARAM lParam)
{
    COfferViewApp* app = AfxGetApp();
    CString params;
    if (app != nullptr) {
        // Fetched for the parameters it brings along; whatever stands before the question mark is
        // cut off at the end.
        CUrlDirectory::Instance().GetUrl(kWebMaskUrlEntry, params, Country(*app), Language(*app));
        app->BuildWebMaskUrl(params);
    }
    // wParam is either a flag, 0 or 1, meaning the answer in g_strResponse, or the address of a
    // CString. A pointer must therefore come from a sent message, with the text still alive.
    if (wParam > 1) {
        params += *reinterpret_cast<const CString*>(wParam);
    } else {
        // Works on a copy, so g_strResponse stays as received. "&Buchungs_ID=77&personen=2"
        // becomes "&offerId=77&travellers=2", the names the rest of this method and the query
        // reader use.
        CString answer = g_strResponse;
        answer.Replace(L"&Buchungs_ID=", L"&offerId=");
        answer.Replace(L"&personen=", L"&travellers=");
        params += answer;
    }
    // 1 means that the type is not known beyond the text itself, so an offerType already there is
    // kept. Any other value is read as a travel type: 652 adds
    // "&offerType=Flight&offerSource=Cache".
    if (lParam == 1) {
        if (params.Find(L"&offerType=") < 0)
            params += L"&offerType=Unknown";
    } else {
        COfferDlgBarBase* bar = Bars().GetCurrentBar();
        // The bar's travellers fill in when the answer names none; those in the answer take
        // precedence.
        if (bar != nullptr && params.Find(L"&travellers=") < 0)
            params += L"&travellers=" + bar->GetPersonsParam(1);
        params += CString(L"&offerType=") + OfferTypeWord(lParam) + L"&offerSource=Cache";
    }
    const int question = params.Find(L'?');
    // Emptied first, so a key missing from the query does not keep the value of the previous
    // offer. A text without a question mark is read as a query from its first character.
    workspace.offerData.Clear();
    workspace.offerData.ReadUrlQuery(question < 0 ? params : params.Mid(question + 1));
}

LRESULT CFrameHandOvers::OnOfferToBookingMask(WPARAM wParam, LPARAM lParam)
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    if (workspace == nullptr)
        return 0;
    if (!(workspace->nFlags & WebBookingMask)) {
        // The terminal booking mask fills itself from the answer of the hand-over.
        if (workspace->pMaskView != nullptr) {
            // The same rule as in ReadBookingParameters: up to 1 the answer is in g_strResponse,
            // above that wParam is the address of the text.
            const CString answer = wParam <= 1 ? g_strResponse : *reinterpret_cast<const CString*>(wParam);
            if (lParam == kHandOverJoinsPackage)
                workspace->pMaskView->JoinPackage(answer);
            else
                workspace->pMaskView->FillFromAnswer(answer, wParam != 0);
            if (Bars().GetCurrentBar() != nullptr)
                Bars().GetCurrentBar()->WriteExportLog();
        }
        return 0;
    }
    // Joining a package concerns the terminal mask. Here the value becomes 0, which is no known
    // travel type, so the offer is read with the type "Unknown".
    if (lParam == kHandOverJoinsPackage)
        lParam = 0;
    // With 2 the offer data already in the record is sent as it stands, without reading any
    // answer.
    if (lParam != 2)
        ReadBookingParameters(*workspace, wParam, lParam);
    if (Bars().GetCurrentBar() != nullptr)
        Bars().GetCurrentBar()->WriteExportLog();
    if (COfferViewApp* app = AfxGetApp()) {
        CBookingOfferData& offer = app->GetBookingOfferData();
        workspace->strFlightId = offer.FlightId;
        workspace->strSessionId = offer.VakanzSessionId;
        // Emptied once copied, so the flight id goes with this booking and not with the next; the
        // session id is kept.
        offer.FlightId.Empty();
    }
    TransferToWebMask();
    return 0;
}

void CFrameHandOvers::OpenTaqBookingMask(const CString& suffix, BOOL showBar)
{
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    COfferViewApp* app = AfxGetApp();
    if (workspace == nullptr || app == nullptr)
        return;
    CString url;
    CUrlDirectory::Instance().GetUrl(kTaqMaskUrlEntry, url, Country(*app), Language(*app));
    url += suffix;
    // The mask starts from the rows the agent chose in the tab's grids.
    STaqGridCells cells;
    if (CStdGrid* regions = Tabs().GetGrid(0)) {
        // The has-flags tell a grid the tab does not have from a grid whose chosen cell is empty.
        cells.hasRegions = true;
        cells.region = regions->GetCurrentRowCell(1);
        cells.travelDestination = regions->GetCurrentRowCell(2);
    }
    if (CStdGrid* hotels = Tabs().GetGrid(1)) {
        cells.hasHotels = true;
        cells.hotelName = hotels->GetCurrentRowCell(2);
        cells.productCode = hotels->GetCurrentRowCell(9);
    }
    if (CStdGrid* offers = Tabs().GetGrid(2)) {
        cells.hasOffers = true;
        cells.serviceFlags = offers->GetCurrentRowCell(27);
        cells.exclusive = offers->GetCurrentRowCell(30);
    }
    url += CTaqMaskParams::Build(cells, Bars().GetCurrentBar()->GetPort(), app->Agent().m_session.IsCountry(L"FR"));
    if (app->Agent().m_session.IsCountry(L"GB")) {
        static constexpr std::pair<const wchar_t*, const wchar_t*> kEnvironments[] = {
            {L"dev", L"&env=0"}, {L"uat", L"&env=1"}, {L"prod", L"&env=2"}};
        CString connect;
        GetVRIniValue(connect, L"uk_connect=");
        // For GB one environment parameter is added by exact name: "uat" gives "&env=1". Any other
        // value, an empty one included, adds nothing.
        for (const auto& [name, parameter] : kEnvironments) {
            if (connect == name)
                url += parameter;
        }
    }
    // The tab is marked as covered and its splitter hidden, not destroyed, so its grids and their
    // rows remain.
    workspace->nFlags |= Overlay;
    if (workspace->pSplitter != nullptr)
        workspace->pSplitter->Hide();
    Bars().GetCurrentBar()->Show(showBar != FALSE);
    // The view is made and navigated once per tab. A later call shows the existing one with its
    // page as it stands.
    if (workspace->pOverlayView == nullptr) {
        // The client area is the view's wxWidgets parent and destroys it with itself; the record
        // merely points to it.
        auto* view = new CKLHtmlView(m_frame.ClientArea(), wxID_ANY);  // 0xE900 is beyond wx window ids
        m_frame.ClientSizer()->Add(view, 1, wxEXPAND);
        view->SetSilent(!(app->Switches().m_dwSwitches & Switch0::DebugMode));
        view->Navigate(url);
        workspace->pOverlayView = view;
    }
    workspace->pOverlayView->Show();
    // Hiding the splitter and showing the view changes what the sizer has to place, so the layout
    // is calculated again.
    m_frame.RecalcLayout();
    Tabs().UpdateTabCloseButton(-1, TRUE);
}

void CFrameHandOvers::ResetConsultationTab()
{
    SPLITTER* current = Tabs().GetCurrentWorkspace();
    if (current == nullptr)
        return;
    current->midOffice.Clear();
    current->maskData.Clear();
    for (SPLITTER& workspace : Tabs().WorkspaceRecords()) {
        // Looks for the mask tied to this customer and cuts the tie, ending at the first match.
        // The mask keeps its own copy of the data.
        if ((workspace.nFlags & WebBookingMask) && workspace.nTabId == current->nTabId) {
            workspace.nTabId = 0;
            break;
        }
    }
    Bars().GetTabStrip()->RenameTab(LoadAppText(IDS_CONSULTATION_TAB), Tabs().GetCurrentIndex());
}

// ---------------------------------------------------------------- protocol URLs

CKLHtmlView::ProtocolUrlHandler CFrameHandOvers::PageUrlHandOver(HWND frame)
{
    // The handler holds the window handle and no pointer to this object. It posts, so the page's
    // callback returns before dialogs open or tabs change; `url` may be gone by then, hence a
    // payload instead of its address.
    return [frame](const CString& url, bool fromOwnPage) {
        PostMessage(frame, CProtocolUrl::SecondInstanceMessage(url),
            fromOwnPage ? HANDOVER_FROM_WEB_PAGE : HANDOVER_FROM_FOREIGN_PAGE, CMessagePayload::Of(url));
    };
}

LRESULT CFrameHandOvers::OnVRWebStart(const CString& url, WPARAM sender)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return 0;
    // Logged before any check, so a refused start leaves a trace as well; the URL goes through the
    // masking first.
    Log(CString(L"VR-Webstart (") + SenderText(sender) + L"): " + CProtocolUrl::MaskedForLog(url));
    if (RefusedFromForeignPage(sender, L"VR-Webstart"))
        return 0;

    CWebStartRequest::Context context;
    context.features = app->Switches().m_dwFeatures;
    CUrlDirectory::Instance().GetPath(kLookupEntry, context.lookupPath, Country(*app), Language(*app));
    context.sessionId = CString(app->Agent().m_session.GetSessionId());
    context.agentParam = CString(app->Agent().m_session.GetAgentParam(true));
    context.airports = &app->AirportsForCodeTest();
    context.defaultExportType = app->GetDefaultExportType();
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &context.today);
    const CWebStartRequest request(url, context);
    // Decided before anything changes: a start the agent refuses leaves the session, the bars'
    // pending searches and the option word as they were.
    const CWebStartLoginDecision login = DecideLogin(request, sender);
    // False covers a running login and the agent's No. Both end here, before the clearing below.
    if (!LoginAgreed(request, login))
        return 0;
    // Leftovers of an earlier web start are removed, otherwise its search text or lookup URL could
    // be used by this one.
    Bars().GetMainBar()->SetPendingSearch({});
    Bars().GetMainBar()->SetPendingLookupUrl({});
    app->SetWebStartOptions(0);

    switch (request.GetKind()) {
    case CWebStartRequest::Kind::AgencyLogin:
        if (login.Outcome() == CWebStartLoginDecision::EOutcome::NoLogin)
            return 0;
        // A cancel while a session exists changes nothing, and the agent goes on working in it.
        // The start is given up only when there is no session to fall back on.
        if (RunLogin(request.User(), request.Password(), request.Agency(), request.Role(), 0) == IDCANCEL &&
            app->Agent().m_session.GetKid() == 0)
            EndAfterCancelledLogin();
        return 0;
    case CWebStartRequest::Kind::SearchStart:
        return StartSearch(request, login);
    case CWebStartRequest::Kind::WebMaskStart: {
        if (!AgentConfirms(sender, IDS_CONFIRM_PROTOCOL_START)) {
            Log(L"VR-Webstart: Buchungsmaske vom Agenten abgelehnt.");
            return 0;
        }
        Log(L"Webstart:'" + CProtocolUrl::MaskedForLog(url) + L"'");
        app->MarkWebMaskStarted();
        // Type 100 needs the booking tab open before the export request, which goes to the bar
        // that is current afterwards.
        if (request.ExportType() == 100)
            Pages().OpenOnlineBookingTab({});
        if (Bars().GetCurrentBar() != nullptr && request.ExportType() >= 1) {
            // A named local whose address is sent; SendMessage returns after the bar has handled
            // it, so it lives long enough.
            const CString text = request.WebMaskText();
            SendMessage(Bars().GetCurrentBar()->GetSafeHwnd(), UM_CRSEXPORTREQUEST, request.ExportType(),
                reinterpret_cast<LPARAM>(&text));
        }
        return 0;
    }
    case CWebStartRequest::Kind::None:
        return 0;
    }
    return 0;
}

CWebStartLoginDecision CFrameHandOvers::DecideLogin(const CWebStartRequest& request, WPARAM sender) const
{
    const COfferViewApp* app = AfxGetApp();
    CWebStartLoginDecision::SSession session;
    // A nonzero kid is what counts as logged in, here as in the checks after a cancelled login.
    session.loggedIn = app->Agent().m_session.GetKid() != 0;
    session.agency = app->Agent().m_strAgencyName;
    session.user = app->Agent().m_strUserName;
    session.loginRunning = CLoginDlg::IsAnyOpen();
    return CWebStartLoginDecision::Decide(request, FromPage(sender), session);
}

// False (and logged) when the start goes no further: a login runs already, or the agent said No.
bool CFrameHandOvers::LoginAgreed(const CWebStartRequest& request, const CWebStartLoginDecision& login)
{
    using Outcome = CWebStartLoginDecision::EOutcome;
    switch (login.Outcome()) {
    case Outcome::NoLogin:
    case Outcome::Login:
        // Login and NoLogin both go on; the caller looks at the outcome again to see whether it
        // has to log in.
        return true;
    case Outcome::Busy:
        Log(L"Anmeldung aus URL übergangen: eine Anmeldung läuft bereits.");
        return false;
    case Outcome::Ask:
        break;
    }
    CString question = LoadAppText(login.QuestionId());
    // The names come from the URL, so they are shortened and kept to one line. The text of such a
    // question needs two string placeholders, user first, then agency.
    if (login.NamesAgent())
        question.Format(
            LoadAppText(login.QuestionId()).GetString(), ShownName(request.User()), ShownName(request.Agency()));
    // The agent answers in front of the window whose session the answer concerns.
    if (m_frame.Window().IsShown())
        BringFrameToFront();
    if (Ask(login.QuestionId(), question) == IDYES)
        return true;
    Log(L"VR-Webstart: Anmeldung vom Agenten abgelehnt.");
    return false;
}

LRESULT CFrameHandOvers::StartSearch(const CWebStartRequest& request, const CWebStartLoginDecision& login)
{
    COfferViewApp* app = AfxGetApp();
    app->SetWebStartOptions(request.Options());
    BringFrameToFront();
    if (login.Outcome() != CWebStartLoginDecision::EOutcome::NoLogin) {
        const int answer = RunLogin(request.User(), request.Password(), request.Agency(), 0, 0);
        // A busy login stops the search without ending the program's start, since the agent is
        // still typing in the other dialog.
        if (answer == kLoginBusy)
            return 0;
        // After a cancel with a session still open the search goes on in that session.
        if (answer != IDOK && app->Agent().m_session.GetKid() == 0) {
            EndAfterCancelledLogin();
            return 0;
        }
    }
    using Action = CWebStartRequest::SearchAction;
    // Sorts out the outcomes that need no tab. Refused searches pass as well, so they open their
    // customer tab before the agent is told.
    switch (request.GetSearchAction()) {
    case Action::None:
        return 0;
    case Action::ClearOptions:
        app->SetWebStartOptions(0);
        return 0;
    case Action::Unknown:
        ShowMessage(IDS_MODULE_NOT_AVAILABLE);
        return 0;
    case Action::Start:
    case Action::Refused:
    case Action::Lc2IffRefused:
        break;
    }
    Tabs().NewCustomerTab({});
    COfferDlgBarBase* target = request.ForFlightBar() ? static_cast<COfferDlgBarBase*>(Bars().GetFlightBar())
                                                      : static_cast<COfferDlgBarBase*>(Bars().GetMainBar());
    // Stored before the click is posted at the end, because the bar finds the search text there
    // when it handles the click.
    target->SetPendingSearch(request.SearchText());
    // Clears both bars, since either of them may have been the target.
    const auto clearPending = [this] {
        Bars().GetMainBar()->SetPendingSearch({});
        Bars().GetFlightBar()->SetPendingSearch({});
    };
    if (request.GetSearchAction() == Action::Refused) {
        Log(request.GetSearchKind()->refusalLog);
        ShowMessage(IDS_MODULE_NOT_AVAILABLE);
        clearPending();
        return 0;
    }
    if (request.GetSearchAction() == Action::Lc2IffRefused) {
        Log(L"Action wurde Abgebrochen. lc2iff geht bei OneWay und Charter nicht!");
        clearPending();
        return -1;
    }
    // The lookup URL goes to the main bar even when the search text went to the flight bar.
    if (!request.LookupUrl().IsEmpty())
        Bars().GetMainBar()->SetPendingLookupUrl(request.LookupUrl());
    // Posted, so this handler has returned before the search begins; no address of a local goes
    // with it.
    PostMessage(Bars().GetCurrentBar()->GetSafeHwnd(), UM_BARCLICK, request.GetSearchKind()->radio, 0);
    return 0;
}

void CFrameHandOvers::OnWebStart(const CString& url, WPARAM sender)
{
    Log(CString(L"Webstart (") + SenderText(sender) + L"):'" + CProtocolUrl::MaskedForLog(url) + L"'");
    if (RefusedFromForeignPage(sender, L"Webstart"))
        return;
    COfferViewApp* app = AfxGetApp();
    CBookingStartRequest request;
    if (app == nullptr || !request.Parse(url))
        return;
    // Every booking start logs in, changes the customer or opens the booking mask.
    if (!AgentConfirms(sender, IDS_CONFIRM_PROTOCOL_START)) {
        Log(L"Webstart vom Agenten abgelehnt.");
        return;
    }
    const CSessionContext& session = app->Agent().m_session;
    // The URL's credentials are used when HasLoginKid does not find its kid and a user name is
    // given; otherwise the booking part below sees to the right session.
    if (request.CarriesLogin() && !HasLoginKid(static_cast<int>(request.Kid())) && !request.User().IsEmpty()) {
        if (RunLogin(request.User(), request.Password(), {}, 0, 0) == IDCANCEL && session.GetKid() == 0) {
            EndAfterCancelledLogin();
            return;
        }
    }
    // A start without a booking id was meant for the login alone and is finished here.
    if (request.BookingId().IsEmpty())
        return;
    BringFrameToFront();
    // The booking belongs to the URL's kid, so any result but IDOK stops here, a busy login
    // included. That is stricter than above, where a session already open was enough.
    if (request.Kid() != session.GetKid() && RunLogin({}, {}, {}, 0, request.Kid()) != IDOK)
        return;
    Pages().OpenOnlineBookingTab({});
    const CString params = request.BookingParameters();
    SendMessage(Bars().GetCurrentBar()->GetSafeHwnd(), UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&params));
}

void CFrameHandOvers::OnWebMW(const CString& url, WPARAM sender)
{
    Log(CString(L"WebMW (") + SenderText(sender) + L"): " + CProtocolUrl::MaskedForLog(url));
    if (RefusedFromForeignPage(sender, L"WebMW"))
        return;
    CString fields[6];
    // The URL must split into the six fields; otherwise nothing has been changed yet and the
    // failure is logged.
    if (!CRentalCarMaskXml::SplitFields(url, fields)) {
        Log(L"OnWebMW failed.");
        return;
    }
    RequestThreadData(nullptr, false, false);
    Pages().OpenOnlineBookingTab({});
    // Takes the place of a service answer. The message with wParam 1 makes OnOfferToBookingMask
    // read g_strResponse and work on the current tab, so the booking tab is opened and the text
    // set before posting.
    g_strResponse = CRentalCarMaskXml::Build(fields);
    PostMessage(m_frame.GetSafeHwnd(), UM_OFFERTOBOOKINGMASK, 1, 0);
}

// ---------------------------------------------------------------- pages, ServiceCenter, desk

bool CFrameHandOvers::InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result)
{
    // A missing argument becomes a null value, which JsonText turns into an empty text, so a page
    // that passes too few arguments causes no exception.
    const auto arg = [&args](Json::ArrayIndex index) {
        return args.isArray() && index < args.size() ? args[index] : Json::Value();
    };
    if (method == "PrayerSCHandover") {
        const Json::Value number = arg(0);
        // The comparison makes the BOOL a JSON boolean; the page would otherwise get a number.
        result = PrayerSCHandover(number.isUInt() ? number.asUInt() : 0, JsonText(arg(1))) != FALSE;
        return true;
    }
    if (method == "ShowMarketPlace" || method == "HideMarketPlace") {
        ShowMarketPlace(method == "ShowMarketPlace");
        return true;
    }
    if (method == "NotifySelectedOffer") {
        NotifySelectedOffer(JsonText(arg(0)));
        return true;
    }
    // False means that the method is not known here. The result true says the call was taken, not
    // that it achieved anything.
    return false;
}

void CFrameHandOvers::NotifySelectedOffer(const CString& json)
{
    CMarketplaceHandOver handOver;
    switch (handOver.Parse(json)) {
    case CMarketplaceHandOver::Result::Empty:
        return;
    case CMarketplaceHandOver::Result::InvalidJson:
        Log(L"MP-Handover Json nicht gültig.");
        return;
    case CMarketplaceHandOver::Result::WrongStructure:
        Log(L"Falsche MP-Handover Json Struktur");
        return;
    case CMarketplaceHandOver::Result::Ok:
        break;
    }
    const CString label = handOver.TabLabel();
    // With a label the customer's tab is reused or a new one opened under that name; without one
    // an existing marketplace tab is reused first.
    if (!label.IsEmpty()) {
        if (!Tabs().SelectCustomerTab(label))
            Tabs().NewCustomerTab(label, Marketplace);
    } else if (!Tabs().ActivateWorkspace(Marketplace, {}, {}, FALSE)) {
        // Without an operator the tab is named after the hotel, the closest to what the agent chose.
        CString unnamed;
        unnamed.Format(LoadAppText(IDS_MARKETPLACE_OFFER_TAB).GetString(), handOver.HotelName().GetString());
        Tabs().NewCustomerTab(unnamed, Marketplace | Classic);
    }
    SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    COfferDlgBarBase* bar = Bars().GetCurrentBar();
    if (workspace == nullptr || bar == nullptr)
        return;
    workspace->strMarketplaceParams = handOver.MarketplaceParams();
    handOver.ApplyToForm(workspace->searchData, bar->GetPortText());
    // The hotel name and the IFF filter belong to the main bar; with another bar the form goes
    // without them.
    if (bar == Bars().GetMainBar()) {
        if (handOver.Iff() > 0 && !handOver.HotelName().IsEmpty()) {
            workspace->searchData.strHot = handOver.HotelName();
            Bars().GetMainBar()->SetLastHotelName(handOver.HotelName());
        }
        // The bar serves this tab now; the filter goes with the tab's form the bar takes below.
        workspace->searchData.strPendingIffFilter = handOver.IffFilterText(Bars().GetMainBar()->GetPendingIffFilter());
    }
    if (COfferViewApp* app = AfxGetApp())
        app->MarkOneHotelSearch();
    // The form has to be in the bar before the posted message starts the search, since the bar
    // searches with what it holds.
    bar->ApplySearchData(workspace->searchData, 0);
    PostMessage(bar->GetSafeHwnd(), UM_STARTSEARCH, 0, 0);
}

BOOL CFrameHandOvers::PrayerSCHandover(DWORD, const CString& json)
{
    CServiceCenterHandOver handOver;
    if (!handOver.Parse(json)) {
        // The page's call itself went through; what it handed over starts nothing.
        Log(L"PrayerSCHandover: kein gültiges JSON.");
        return TRUE;
    }
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return FALSE;
    CBookingOfferData& offer = app->GetBookingOfferData();
    // Stored before the two ways part, so the export parameters below are built from the offer
    // just handed over.
    offer.FromSessionJson(json);
    if (handOver.ExportType() == CServiceCenterHandOver::FlightBookingForm) {
        Log(L"PrayerSCHandover: Linienflug-Buchungsformular angefordert.");
        Pages().OnOpenFlightBookingForm();
        return TRUE;
    }
    COfferDlgBarBase* bar = Bars().GetCurrentBar();
    if (handOver.StartsExport() && bar != nullptr) {
        // Set before the export request, which is handled at once. A port without leading digits
        // is converted to 0.
        bar->SetExportType(handOver.ExportType(), std::wcstol(handOver.Port().GetString(), nullptr, 10));
        const CString params = handOver.ExportParameters(offer);
        SendMessage(bar->GetSafeHwnd(), UM_CRSEXPORTREQUEST, handOver.ExportType(), reinterpret_cast<LPARAM>(&params));
    }
    return TRUE;
}

void CFrameHandOvers::ShowMarketPlace(bool show)
{
    CGridView* hotels = Tabs().GetGridView(1, TRUE);
    // Shown for travel type 654 alone, the package search. When hiding, the first operand decides
    // and no current bar is needed.
    if (hotels != nullptr)
        hotels->ShowMarketPlace(show && Bars().GetCurrentBar()->GetPort() == 654);
}

CString CFrameHandOvers::GetMarketplaceParams()
{
    const SPLITTER* workspace = Tabs().GetCurrentWorkspace();
    return workspace != nullptr ? workspace->strMarketplaceParams : CString();
}

void CFrameHandOvers::ApplyExternalSearchRequest(const CString& text)
{
    Tabs().ActivateWorkspace(GridWidgets, {}, {}, FALSE);
    // Collected over all lines and handed over together at the end, so their order in the text
    // does not matter.
    CString iff, hotelName, place, airports;
    using Key = CExternalSearchRequest::Key;
    for (const CExternalSearchRequest::Line& line : CExternalSearchRequest::Parse(text)) {
        // Fetched again for each line, because a port line can switch to the other bar.
        COfferDlgBarBase* bar = Bars().GetCurrentBar();
        switch (line.key) {
        case Key::Link:
            // A link ends the request: values collected so far are dropped and later lines are not
            // read, while a port or distance that came before it has already taken effect.
            SendMessage(bar->GetSafeHwnd(), UM_SHOWWEBPAGE, kServiceCenterPage, reinterpret_cast<LPARAM>(&line.value));
            return;
        case Key::Iff:
            iff = line.value;
            break;
        case Key::HotelName:
            hotelName = line.value;
            break;
        case Key::DestinationAirports:
            airports = line.value;
            break;
        case Key::Place:
            place = line.value;
            break;
        case Key::Port:
            if (line.value == bar->GetPortText())
                break;
            // From the flight bar with 652 the bar itself has to be changed; in the other cases a
            // click on the port's radio button is enough, and a port without one is ignored.
            if (bar->GetPortText() == L"652" && bar == Bars().GetFlightBar()) {
                Tabs().SwitchSearchBar(std::wcstol(line.value.GetString(), nullptr, 10));
            } else if (const int radio = CExternalSearchRequest::RadioOfPort(line.value); radio != 0) {
                // Sent, not posted: the travel type is set before the search below starts.
                SendMessage(bar->GetSafeHwnd(), UM_BARCLICK, radio, 0);
            }
            break;
        case Key::Distance:
            if (auto* hotels = dynamic_cast<CGridView2*>(Tabs().GetGrid(1)); hotels != nullptr && !line.value.IsEmpty())
                hotels->SetDistFilter(line.value);
            break;
        }
    }
    if (Bars().GetCurrentBar() == Bars().GetMainBar()) {
        // Sent before the values are set: the reset must be finished first, or it would wipe what
        // SurfaceRequest enters.
        SendMessage(Bars().GetMainBar()->GetSafeHwnd(), UM_BARCLICK, kFormResetButton, 0);
        Bars().GetMainBar()->SurfaceRequest(iff, hotelName, place, airports);
    }
}

LRESULT CFrameHandOvers::OnGeneratePaginar(WPARAM exportType)
{
    COfferViewApp* app = AfxGetApp();
    if (app == nullptr)
        return 0;
    // Without a ServiceCenter tab no request is built, but the offer below is still reset.
    if (Tabs().ActivateWorkspace(ServiceCenter, {}, {}, FALSE)) {
        const CString name = ExportTypeName(static_cast<int>(exportType));
        CString number;
        number.Format(L"%d", static_cast<int>(app->Agent().m_session.GetSubAgencyId()));
        CString json;
        SPLITTER* workspace = Tabs().GetCurrentWorkspace();
        if (app->GetBookingOfferData().BuildPaginarRequest(json, name, Country(*app), Language(*app),
                app->Agent().m_session.GetKid(), number, CString(app->Agent().m_session.GetSessionId())) &&
            workspace != nullptr && workspace->pWebView != nullptr)
            workspace->pWebView->CallJSVoidFunction(L"GENERATEZP2", json);
    }
    // Runs whether or not the page was called, so an old offer does not get into the next request.
    app->GetBookingOfferData().Reset();
    return 0;
}
