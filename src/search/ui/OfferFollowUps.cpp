/*
 * Starts a search bar's follow-up actions for one offer. OnExternalMessage reads an offer from a
 * page's JSON text, joins it with session values to a request URL and opens that in the bar's
 * booking-request frame. OnCompareOffer fills an offer record from the result grids and hands a
 * finished request to the installed dialogs. SendToServiceCenter starts a request and returns
 * before the reply; the bar later passes the reply to OnServiceCenterAnswer, and the offer's name
 * waits in m_pendingServiceCenterName between the two calls.
 */
#include "search/ui/OfferFollowUps.h"

#include <wx/checkbox.h>
#include <wx/choice.h>

#include <json/json.h>

#include <utility>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "net/SessionIdParameter.h"
#include "search/SearchStringIds.h"
#include "common/SwitchBits.h"
#include "application/SearchContext.h"
#include "common/ApplicationShell.h"
#include "common/AppNotices.h"
#include "common/ApplicationShell.h"
#include "common/RequestService.h"
#include "net/JsonText.h"
#include "net/LoginRequests.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "net/UrlEscaping.h"
#include "offers/OfferComparisonRequest.h"
#include "offers/OfferRecord.h"
#include "offers/OfferTransferText.h"
#include "offers/SCOfferBackuper.h"
#include "offers/SCTransferItems.h"
#include "platform/CodePage.h"
#include "platform/wx/WxConversions.h"
#include "search/PageCommand.h"
#include "search/SearchBarIds.h"
#include "search/ui/BarOfferDialogs.h"
#include "search/ui/OfferDlgBarBase.h"
#include "search/ui/PageCommandDispatcher.h"
#include "shell/PopupPlacement.h"
#include "shell/ui/KLHtmlView.h"
#include "shell/ui/MyFrame.h"

namespace {

constexpr int kBookingRequestFrameKind = 3;
// Same number as the booking-page case in CPageCommandDispatcher::Dispatch, so the two have to
// change together.
constexpr int kBookingPageContext = 2;
constexpr int kBookingRequestEntry = 20;
// The ServiceCenter's page (URL directory entry 1) and its message icons.
constexpr int kServiceCenterPageEntry = 1;
// The values of the Windows MB_ICONINFORMATION and MB_ICONEXCLAMATION flags, handed to the shell's
// ShowMessage.
constexpr UINT kIconInformation = 0x40;
constexpr UINT kIconExclamation = 0x30;

CString Loaded(UINT id)
{
    CString text;
    LoadAppString(text, id);
    return text;
}

// A member of the page's offer description: a text (missing: empty) or a number (missing: 0).
CString TextMember(const Json::Value& offer, const char* key)
{
    // On a const Json::Value the operator yields a null value for a missing key and adds nothing.
    // A member of another type, such as the number 12, also ends up as empty text. The value has
    // to be an object, which ReadOffer checks before it calls this.
    const Json::Value& value = offer[key];
    return value.isString() ? CString(Utf8ToWide(value.asString())) : CString();
}

long long NumberMember(const Json::Value& offer, const char* key)
{
    return JsonInt64Of(offer[key]);
}

// A page value as it goes into the query: percent-encoded (UTF-8), so that no value can add
// parameters of its own or break the request.
CString QueryValue(const CString& value)
{
    // The text becomes UTF-8 before it is escaped, so a character outside ASCII is escaped byte by
    // byte; ü, for example, is the two bytes C3 BC.
    std::string encoded;
    UrlEncode(WideToUtf8(value.Std()), encoded);
    return CString(Utf8ToWide(encoded));
}

}  // namespace

COfferFollowUps::COfferFollowUps(COfferDlgBarBase& bar, ISearchContext& context)
    : m_bar(bar)
    , m_context(context)
{ }

// ---------------------------------------------------------------- booking-request page

CMyFrame* COfferFollowUps::BookingRequestFrame()
{
    // A reference to the bar's own pointer: the assignment further down stores the new frame in
    // the bar, where the next call finds it.
    CMyFrame*& frame = m_bar.BookingRequestFrame();
    // An existing frame is returned as it stands; its title, size and command target are not set
    // again.
    if (frame != nullptr)
        return frame;
    // A bar without a frame has no stored placement. The 800 by 600 default below then applies, as
    // it also does when GetValidRect fails.
    CPopupPlacement* placement = m_bar.GetFrame() != nullptr
        ? m_bar.GetFrame()->GetPopupPlacement(ISearchBarFrame::EPopupPlacement::Vacancy)
        : nullptr;
    wxRect rect(wxDefaultPosition, wxSize(800, 600));
    if (placement != nullptr) {
        placement->ResetToDefaultSize();
        RECT valid{};
        // RECT holds edges while wxRect wants a size: left 100 and right 900 give a width of 800.
        if (placement->GetValidRect(valid))
            rect = wxRect(valid.left, valid.top, valid.right - valid.left, valid.bottom - valid.top);
    }
    frame = new CMyFrame(kBookingRequestFrameKind, m_bar.GetSafeHwnd(), ToWx(Loaded(IDS_BOOKING_REQUEST_TITLE)), rect);
    // As frame is a reference, this is the address of the bar's pointer and not of a local
    // variable, so it stays meaningful after this method returns.
    frame->SetOwnerReference(&frame);
    frame->SetCommandTarget(m_bar.GetSafeHwnd(), kBookingPageContext);
    frame->SetCommandContext(kBookingPageContext);
    frame->Show();
    frame->SetPlacement(placement);
    return frame;
}

CString COfferFollowUps::BookingRequestUrl(const SBookingPageOffer& offer, const SBookingPageSession& session)
{
    // The page's values and the user name go through QueryValue. The version is added as it is,
    // and userIdParam is already a complete "&name=value" piece, so encoding it would destroy its
    // separators.
    CString url = session.baseUrl + L"?port=" + QueryValue(offer.port) + L"&country=" + QueryValue(offer.country) +
        L"&personen=" + QueryValue(offer.travelers) + L"&velmora=1&agent=" + QueryValue(offer.agent) +
        L"&veranstalter=" + QueryValue(offer.tourOperator) + L"&OfferDestination=" + QueryValue(offer.destination);
    AppendSessionId(url, offer.sessionId);
    url += L"&Buchungs_ID=" + QueryValue(offer.offerId);
    url.AppendFormat(L"&KID=%u", static_cast<unsigned>(session.customerNumber));
    url += L"&benutzer=" + QueryValue(session.userName) + L"&nichtbuchen=1&VERSION=" + session.version;
    url.AppendFormat(L"&subagent=%d", session.subAgent);
    url += session.userIdParam + L"&XMLModus=";
    // A mode from vr.ini wins over the page's value. With no ini entry and an xmluser of "abc" the
    // URL ends in "&XMLModus=abc".
    if (!session.xmlMode.IsEmpty()) {
        CString mode = session.xmlMode;
        // The escaping changes its argument in place, so it works on a copy; the session is const
        // here.
        UrlEscapeSpecialChars(mode);
        url += mode;
    } else {
        url += QueryValue(offer.xmlUser);
    }
    return url;
}

CString COfferFollowUps::OfferParams(const SBookingPageOffer& offer)
{
    CString params = L"&Buchungs_ID=" + offer.offerId + L"&veranstalter=" + offer.tourOperator + L"&OfferDestination=" +
        offer.destination;
    // The dates are 64-bit numbers, hence %lld; a date the page left out appears as 0.
    params.AppendFormat(L"&termin=%lld&ruecktermin=%lld", offer.departure, offer.returnDate);
    return params;
}

COfferRecord COfferFollowUps::OfferRecord(const SBookingPageOffer& offer)
{
    COfferRecord record;
    record.OfferID = offer.offerId;
    record.vera = offer.tourOperator;
    record.personen = offer.travelers;
    // The travel type arrives as text: "652" becomes 652, and a text that does not start with a
    // number becomes 0.
    record.port = static_cast<int>(std::wcstol(offer.port.GetString(), nullptr, 10));
    return record;
}

// True means only that the text was a JSON object, not that the offer is complete: members that
// are absent leave empty texts and zeros. On false the offer is untouched, because nothing is
// written before the check.
bool COfferFollowUps::ReadOffer(const CString& text, SBookingPageOffer& offer)
{
    // The page's text is UTF-16; JSON is read as UTF-8, every character kept.
    Json::Value root;
    std::string errors;
    if (!ParseJsonText(WideToUtf8(text.Std()), root, errors) || !root.isObject())
        return false;
    offer.port = TextMember(root, "port");
    offer.country = TextMember(root, "country");
    offer.travelers = TextMember(root, "travelers");
    offer.sessionId = TextMember(root, "sid");
    offer.agent = TextMember(root, "agent");
    offer.offerId = TextMember(root, "offerid");
    offer.tourOperator = TextMember(root, "touroperator");
    offer.destination = TextMember(root, "destination");
    offer.xmlUser = TextMember(root, "xmluser");
    offer.departure = NumberMember(root, "termin");
    offer.returnDate = NumberMember(root, "ruecktermin");
    return true;
}

// The frame is fetched, and created if need be, before the text is parsed. A text that cannot be
// read therefore shows a message and still brings the frame to the front.
LRESULT COfferFollowUps::OnExternalMessage(const CString& text)
{
    CMyFrame* frame = BookingRequestFrame();
    if (frame == nullptr)
        return 0;
    // With this switch the transfer button stays disabled until the page reports back with
    // KLVM_QUERVERGLEICH, which CPageCommandDispatcher::OnBookingPage answers by enabling it
    // again.
    if ((m_context.Switches().m_dwSwitches2 & Switch1::WaitForHtmlLoaded) != 0)
        frame->EnableTransferButton(FALSE);

    SBookingPageOffer offer;
    if (!ReadOffer(text, offer)) {
        CPageCommandDispatcher::ShowMessage(Loaded(IDS_BOOKING_REQUEST_URL_EMPTY));
    } else {
        // Gathers what the program itself contributes to the URL, so that BookingRequestUrl can
        // stay a static function that depends on its two arguments alone.
        SBookingPageSession session;
        CUrlDirectory::Instance().GetUrl(kBookingRequestEntry, session.baseUrl, {}, {});
        const SAgentSession& agent = m_context.Agent();
        session.customerNumber = agent.m_session.GetKid();
        session.userName = agent.m_strUserName;
        session.version = m_context.Program().m_strVersion;
        session.subAgent = agent.m_nSubAgencyId;
        session.userIdParam = CString(agent.m_session.GetUserIdParam());
        ReadIniValue(IniFolderData, L"vr.ini", L"xml_modus=", session.xmlMode, false);
        const CString url = BookingRequestUrl(offer, session);
        frame->SetOfferParams(OfferParams(offer));
        frame->SetOfferContext(
            offer.tourOperator, CString(), static_cast<int>(std::wcstol(offer.port.GetString(), nullptr, 10)));
        WriteApplicationLog(L"Buchungsanfrage: " + url);
        const CString headers = agent.m_strBasicAuthHeader;
        // The frame knows the offer it shows: the hand-over takes only that offer's booking session.
        frame->OpenOffer(OfferRecord(offer), url, offer.offerId, headers);
    }
    // Runs after success and after a failed parse alike, since a reused frame may lie behind other
    // windows.
    frame->Raise();
    frame->SetFocus();
    return 0;
}

// ---------------------------------------------------------------- comparisons

LRESULT COfferFollowUps::OnCompareOffer(int kind, int row)
{
    ISearchBarFrame* frame = m_bar.GetFrame();
    if (frame == nullptr)
        return 0;
    SComparisonRequest request;
    request.kind = kind;
    request.row = row;
    // A reference into the request: what the grids write to the offer below is already part of
    // what the dialog receives.
    COfferRecord& offer = request.offer;
    const CString code = m_bar.GetPortText();
    offer.port = m_bar.GetPort();
    ISearchResultGrid* regions = frame->GetResultGrid(0);
    // Travel type 652 has no hotel list, so its offers are in grid 1. The other types have regions
    // in grid 0, hotels in grid 1 and offers in grid 2.
    ISearchResultGrid* hotels = code != L"652" ? frame->GetResultGrid(1) : nullptr;
    ISearchResultGrid* offers = frame->GetResultGrid(code == L"652" ? 1 : 2);
    // One record passes through the grids from region to offer, each adding what it knows. Grids
    // that are absent, such as the hotel grid for 652, are skipped.
    for (ISearchResultGrid* grid : {regions, hotels, offers}) {
        if (grid != nullptr)
            grid->FillOfferRecord(offer);
    }

    SComparisonInputs inputs;
    inputs.kind = kind;
    inputs.travelCode = code;
    // An X anywhere in cell 1 of the current offer row counts. Find returns 0 for a match at the
    // first character, so the test has to be >= 0 and not > 0.
    inputs.showAll = offers != nullptr && offers->GetCurrentRowCell(1).Find(L'X') >= 0;
    inputs.hotelKey = m_bar.State().strSelectedHotel;
    inputs.regionKey = m_bar.State().strSelectedRegion;
    inputs.persons = m_bar.GetPersonsParam(CString(), 0);
    inputs.checkedSets = CheckedOperatorSets();
    const SAgentSession& agent = m_context.Agent();
    const CSessionContext& session = agent.m_session;
    inputs.customerNumber = session.GetKid();
    inputs.agentParam = CString(session.GetAgentParam(true));
    inputs.country = agent.m_strCountry;
    inputs.market = CString(session.GetCountry());
    inputs.sessionId = agent.SessionId();
    inputs.sameBoard = (m_context.Switches().m_dwFeatures & 0x10000) != 0;
    inputs.ignoreSets = (session.GetFeatures2() & 0x1000) != 0;
    inputs.operatorSetMode = (m_context.Switches().m_dwSwitches2 & Switch1::OperatorSetMode) != 0;
    inputs.subAgent = agent.m_nSubAgencyId;
    const CVAModel& model = m_context.ReferenceData().m_vaModel;
    const SComparisonText built = COfferComparisonRequest::Build(inputs, offer, model);
    request.requestText = built.text;
    request.operatorSetBits = built.operatorSetBits;
    // The departure is kept as text in the record; an empty text gives 0 here.
    request.departure = std::wcstoll(offer.DepartureSeconds.GetString(), nullptr, 10);
    WriteApplicationLog(L"Vergleich angefragt: " + request.requestText);

    IBarOfferDialogs* dialogs = m_bar.GetOfferDialogs();
    // The price comparison needs a complete URL, so the search URL is put in front of the request
    // text. The product kinds leave url unset and extend the request text instead.
    if (kind == 1) {
        request.url = m_context.Program().m_strSearchUrl + request.requestText;
        offer.kunde = frame->CurrentCustomerTabCaption();
        if (dialogs != nullptr)
            dialogs->RunPriceComparison(m_bar, request);
    } else if (kind >= 2 && kind <= 4) {
        request.duration = static_cast<int>(std::wcstol(offer.dauer.GetString(), nullptr, 10));
        const int transferItem = TransferItem();
        // The flag is true for item 1 alone. ProductTail gets the item itself, so it can still
        // tell 2 from 0.
        request.transfer = transferItem == 1;
        request.requestText += COfferComparisonRequest::ProductTail(transferItem, offer.zfl);
        request.caption = COfferComparisonRequest::ProductCaption(Loaded(IDS_PRODUCT_COMPARISON_TITLE), offer);
        request.context = kind == 3 ? 6 : -1;
        if (dialogs != nullptr)
            dialogs->RunProductComparison(m_bar, request);
    }
    // Kinds outside 1 to 4 open no dialog in any case, so a missing dialog is not worth a log line
    // for them.
    if (dialogs == nullptr && kind >= 1 && kind <= 4)
        WriteApplicationLog(L"Vergleich: kein Dialog installiert");
    return 0;
}

int COfferFollowUps::CheckedOperatorSets() const
{
    // Each ticked box adds its own bit: boxes 1 and 3 give 1 | 4 = 5. A box the bar does not have
    // counts as not ticked, because the cast then yields null.
    int bits = 0;
    const std::pair<int, int> boxes[] = {{BarId::OperatorSet1, 1}, {BarId::OperatorSet2, 2}, {BarId::OperatorSet3, 4}};
    for (const auto& [id, bit] : boxes) {
        const auto* box = dynamic_cast<const wxCheckBox*>(m_bar.FindWindow(id));
        if (box != nullptr && box->GetValue())
            bits |= bit;
    }
    return bits;
}

int COfferFollowUps::TransferItem() const
{
    const auto* choice = dynamic_cast<const wxChoice*>(m_bar.FindWindow(BarId::Transfer));
    // A hidden choice may still hold an old selection, so it counts as no choice. The entries must
    // carry item data, as the result is read from there and not from the position.
    if (choice == nullptr || !choice->IsShown() || !choice->HasClientUntypedData())
        return 0;
    const int selection = choice->GetSelection();
    if (selection == wxNOT_FOUND)
        return 0;
    // The item data is a small number stored in the pointer value itself; it must not be
    // dereferenced.
    const int item = static_cast<int>(reinterpret_cast<std::uintptr_t>(choice->GetClientData(unsigned(selection))));
    // Item 4 is reported as 0, the same as no selection; other items pass unchanged.
    return item == 4 ? 0 : item;
}

// ---------------------------------------------------------------- ServiceCenter transfer

int COfferFollowUps::RunSCTransfer()
{
    // The dialog's own result is passed on. Without a dialog the call is logged and returns 1, so
    // a caller cannot tell the two cases apart by a result of 1.
    if (IBarOfferDialogs* dialogs = m_bar.GetOfferDialogs())
        return dialogs->RunServiceCenterTransfer(m_bar);
    WriteApplicationLog(L"ServiceCenter-Übergabe: kein Dialog installiert");
    return 1;
}

// ---------------------------------------------------------------- one offer to the ServiceCenter

LRESULT COfferFollowUps::SendToServiceCenter(const COfferRecord& offer)
{
    // Set before anything is sent, so that the bar already has the type when the answer arrives.
    m_bar.SetPendingExportType(COfferDlgBarBase::kServiceCenterExport);
    const SAgentSwitches& switches = m_context.Switches();
    const SAgentSession& agent = m_context.Agent();
    const SProgramState& program = m_context.Program();
    const CString text = offer.FormatForTransfer(TransferFormFor(switches.m_dwSwitches, switches.m_dwSwitches2));
    const DWORD kid = agent.m_session.GetKid();
    const CString& sessionId = agent.SessionId();
    const CString& version = program.m_strVersion;
    // This branch leaves before the shared connection is touched and stores no pending name, as
    // there is no answer that would use it.
    if ((switches.m_dwSwitches2 & Switch1::MarketUk) != 0) {
        // The British ServiceCenter is a page of its own: the form goes to it, no answer comes.
        const CString body = CSCTransferItems::PageTransferBody(kid, {text}, sessionId, version);
        CString url;
        CUrlDirectory::Instance().GetUrl(kServiceCenterPageEntry, url, agent.m_strCountry, program.m_strLanguage);
        if (ISearchBarFrame* frame = m_bar.GetFrame())
            frame->SendToServiceCenter(-1, body, url);
        return 0;
    }
    CString iff;
    iff.Format(L"%d", offer.iff);
    const CString body = CSCTransferItems::TransferBody(kid, {text}, sessionId, version, iff);
    WriteApplicationLog(L"SC Export Parameter => '" + body + L"'", false, false);
    // The headers take the length of the body, so they must be built after it and again if it ever
    // changes.
    g_sslConnection.SetExtraHeaders(
        CLoginRequests::ServiceCenterHeaders(CString(g_sslConnection.m_strServerName), body.GetLength()).Std());
    // On failure no request has been started and the pending name is unchanged; the caller sees
    // -1.
    if (!g_sslConnection.Connect()) {
        WriteApplicationLog(L"SC Export: keine Verbindung zum Server", false, true);
        return -1;
    }
    CString path;
    CUrlDirectory::Instance().GetPath(URLID_API_LITTLEJOBS, path, agent.m_strCountry, program.m_strLanguage);
    // Connection, path and body are shared objects outside this class. They have to be complete
    // before RequestThreadData starts the request.
    g_sslConnection.SetRequestPath(path.Std());
    g_strRequestBody = body;
    // An offer without a hotel name is shown under its id. The name is stored before the request
    // starts, because the answer brings only a count or an error.
    m_pendingServiceCenterName = offer.hotelname.IsEmpty() ? offer.OfferID : offer.hotelname;
    RequestThreadData(m_bar.GetSafeHwnd(), false, false);
    return 0;
}

void COfferFollowUps::OnServiceCenterAnswer(const CString& answer)
{
    // The exchange empties the member while handing its text over, so a later answer cannot show
    // the name of an earlier offer.
    ShowServiceCenterAnswer(answer, std::exchange(m_pendingServiceCenterName, CString()));
    // Whatever the reply, the server has just told the agent's current offers: the local copy
    // for the restore after a restart follows them.
    CSCOfferBackuper backup;
    backup.Backup(
        m_context.Agent().SessionId().Std(), m_context.Agent().m_strCountry, m_context.Program().m_strLanguage);
}

void COfferFollowUps::ShowServiceCenterAnswer(const CString& answer, const CString& name)
{
    // The reply is classified first. The count is changed by the Count and Limit kinds only; the
    // other two leave the old number standing.
    const CSCTransferItems::SAnswer read = CSCTransferItems::ReadTransferAnswer(answer);
    switch (read.kind) {
    case CSCTransferItems::EAnswer::Count: {
        CString line;
        line.Format(L"SC Export: Angebot übernommen, %d im ServiceCenter", read.number);
        WriteApplicationLog(line, false, false);
        m_context.MarkServiceCenterForReload();
        // Without a shell only the status text is dropped; the new count below is still taken
        // over.
        if (IApplicationShell* shell = m_context.Shell())
            shell->ShowStatusText(CSCTransferItems::TransferredText({name}, read.number));
        m_context.SetServiceCenterCount(read.number);
        return;
    }
    case CSCTransferItems::EAnswer::UpdateNeeded:
        WriteApplicationLog(L"SC Export: Update nötig (ERROR:0001)", false, false);
        ShowServiceCenterMessage(Loaded(IDS_SC_UPDATE_FIRST), kIconInformation);
        return;
    case CSCTransferItems::EAnswer::Limit: {
        WriteApplicationLog(L"SC Export: Limit erreicht (" + read.limitText + L")", false, false);
        CString text;
        // The loaded string is itself the format and receives limitText as its one text argument,
        // so every translation needs a matching placeholder.
        text.Format(Loaded(IDS_SC_LIMIT_REACHED).GetString(), read.limitText.GetString());
        m_context.SetServiceCenterCount(read.number);
        ShowServiceCenterMessage(text, kIconExclamation);
        return;
    }
    case CSCTransferItems::EAnswer::Unexpected: {
        const CString text = Loaded(IDS_SC_CHECK_FAILED);
        // An empty reply gets a visible marker, since the log line would otherwise end after the
        // colon.
        WriteApplicationLog(text + L": " + (answer.IsEmpty() ? CString(L"(leere Antwort)") : answer), false, false);
        ShowServiceCenterMessage(text, kIconExclamation);
        return;
    }
    }
}

// Without a shell the message is dropped. Each caller has written its log line before, so the
// event is still on record.
void COfferFollowUps::ShowServiceCenterMessage(const CString& text, UINT icon) const
{
    if (IApplicationShell* shell = m_context.Shell())
        shell->ShowMessage(text, icon);
}
