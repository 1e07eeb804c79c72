/*
 * Shows a base product beside its alternatives in a modal window, checks their vacancy one after
 * the other and hands the chosen one to the owning offer bar. The answer to the comparison request
 * arrives as a message, is parsed into m_answer and starts a batch of checks, whose replies come
 * in on a second message target and start the next check in turn. m_state decides which of these
 * messages still count. Layout, painting and mouse handling share the metrics kept in m_answer, so
 * a change to the metrics or the scrolled columns must be followed by new icon positions and a new
 * drawing.
 */
#include "offers/ui/ProduktVergleich.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <cstdlib>

#include "shell/ui/PaginarManual.h"
#include "common/AppStrings.h"
#include "common/StringIds.h"
#include "platform/wx/AccessibleLabels.h"
#include "common/RequestService.h"
#include "offers/OffersStringIds.h"
#include "shell/ShellStringIds.h"
#include "common/WindowMessageIds.h"
#include "application/OffersContext.h"
#include "export/ExportTargetTable.h"
#include "export/ExportTracker.h"
#include "net/JsonText.h"
#include "net/SslConnection.h"
#include "net/UrlDirectory.h"
#include "offers/ProductComparisonRequest.h"
#include "offers/ui/SessionVacancyChecker.h"
#include "offers/ui/VacancyInfoBalloon.h"
#include "platform/CodePage.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/FitControlsToText.h"
#include "platform/wx/WxConversions.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/LinkButton.h"

namespace {

// Travel dates are counted in seconds here, so a duration of 7 days puts the return date 7 * 86400
// = 604800 after the departure.
constexpr int kSecondsPerDay = 86400;
// Both bits are tested against Features2(): this one lets the layout show the trip page box, the
// next one decides whether the box starts ticked.
constexpr DWORD kFeatureTripPages = 0x40000;
constexpr DWORD kFeatureTripPagePreset = 0x2000000;
// Side of the square at a column mark in which OnLeftUp swallows the click instead of selecting
// the column.
constexpr int kColumnMarkSize = 12;

// Follows atoi: leading digits count and the rest is ignored, so "12a" gives 12, while empty or
// non-numeric text gives 0 without any error.
int ToInt(const CString& text)
{
    return std::atoi(WideToUtf8(text.Std()).c_str());
}

}  // namespace

// The dialog lives on this stack frame, and the request goes out before the modal loop starts, so
// its answer is handled while ShowModal runs. The return value is wxID_CANCEL even after a
// successful transfer; the outcome reaches the bar through the messages that Transfer sends to
// setup.owner.
int CProduktVergleich::RunFor(IOffersContext& context, COfferDlgBarBase& bar, const SComparisonRequest& request)
{
    SProductComparisonSetup setup;
    setup.parent = wxGetTopLevelParent(&bar);
    setup.owner = bar.GetSafeHwnd();
    setup.travelType = bar.GetPortText();
    setup.request = request;
    CProduktVergleich dialog(context, setup);
    dialog.SendRequest();
    dialog.ShowModal();
    return wxID_CANCEL;
}

// The order in the body matters: the controls must exist before CalcWindowLayout measures and
// places them, and the checker needs m_checkTarget's handle. The first layout runs on an answer
// that has not been parsed yet, which is why the window size gets a lower limit of 600 by 200 at
// the end.
CProduktVergleich::CProduktVergleich(IOffersContext& context, const SProductComparisonSetup& setup)
    : m_appContext(context)
    , m_request(setup.request)
    , m_owner(setup.owner)
    , m_target([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        OnMessage(message, wParam, lParam);
        return 0;
    })
    , m_checkTarget([this](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        OnCheckMessage(message, wParam, lParam);
        return 0;
    })
    , m_balloonTimer(this)
{
    Create(setup.parent, wxID_ANY, ToWx(setup.request.caption), wxDefaultPosition, wxSize(906, 307),
        wxBORDER_SIMPLE | wxTAB_TRAVERSAL);
    // With this style the toolkit does not erase the background, so OnPaint has to cover the whole
    // client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A request context of 1 or more asks for the raw answer: OnRequestData then copies it to the
    // clipboard and closes instead of showing a comparison.
    m_state = m_request.context >= 1 ? EState::XmlAnalysis : EState::Waiting;

    m_context.title = m_request.caption;
    m_context.baseOfferId = m_request.offer.OfferID;
    m_context.travelType = setup.travelType;
    const SAgentSession& agent = m_appContext.Agent();
    m_context.market = CString(agent.m_session.GetCountry());
    m_appContext.GetCurrencyAffixes(m_context.currencyPrefix, m_context.currencySuffix);
    // An operator without a known name is shown by its code, so the text does not stay blank. The
    // function keeps a reference to the application context, which therefore has to outlive
    // m_context.
    m_context.operatorName = [&appContext = m_appContext](const CString& code) {
        const CString name = appContext.ReferenceData().m_vaModel.GetOperatorName(code);
        return name.IsEmpty() ? code : name;
    };
    // The checker can be null. StartNextCheck then skips through the batch without starting
    // anything, and the comparison itself still works.
    m_checker = CSessionVacancyChecker::Make(m_appContext, m_checkTarget.GetSafeHwnd(), ToInt(setup.travelType),
        m_request.offer.personen, CString(L"Produktvergleich"));

    CreateControls();
    Bind(wxEVT_PAINT, &CProduktVergleich::OnPaint, this);
    Bind(wxEVT_MOTION, &CProduktVergleich::OnMouseMove, this);
    Bind(wxEVT_LEFT_UP, &CProduktVergleich::OnLeftUp, this);
    Bind(wxEVT_CHAR_HOOK, &CProduktVergleich::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CProduktVergleich::OnClose, this);
    // The toolkit asks for the cursor again as the mouse moves, so setting it once in OnMouseMove
    // would not last. Off the links the event is skipped to keep the default cursor.
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
        if (m_overLink)
            event.SetCursor(wxCursor(wxCURSOR_HAND));
        else
            event.Skip();
    });
    // The slot is used up by the balloon, so a later tick cannot show it again without a new hit
    // in OnMouseMove.
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        ShowVacancyBalloon(m_pendingBalloonSlot);
        m_pendingBalloonSlot = -1;
    });
    // Keeps the 22 pixel close icon 3 pixels from the right edge: a client width of 906 puts it at
    // 906 - 25 = 881, ending at 903. The null test covers size events that come before the icon is
    // created.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize size = GetClientSize();
        if (size.x > 25 && size.y > 25 && m_closeIcon != nullptr)
            m_closeIcon->SetSize(size.x - 25, 3, 22, 22);
        Refresh();
    });
    UpdateStatusIconPositions();
    int width = 0;
    int height = 0;
    CalcWindowLayout(width, height);
    PlaceWindow(std::max(width, 600), std::max(height, 200));
}

// Timer and checker both report back into this object, so they are stopped before its members are
// destroyed.
CProduktVergleich::~CProduktVergleich()
{
    m_balloonTimer.Stop();
    if (m_checker)
        m_checker->Cancel();
    if (m_balloon && m_balloon->HasWindow())
        m_balloon->Hide();
}

// Creates the children without final positions; CalcWindowLayout places them and decides whether
// the scroll bar and the trip page box are shown. The transfer button starts disabled with a
// prompt as its label, which EnableTransfer replaces.
void CProduktVergleich::CreateControls()
{
    m_scrollBar = new wxScrollBar(this, IDC_SCROLLBAR, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL);
    m_scrollBar->Hide();
    m_scrollBar->Bind(wxEVT_SCROLL_TOP, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_BOTTOM, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_LINEUP, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_LINEDOWN, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_PAGEUP, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_PAGEDOWN, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_THUMBTRACK, &CProduktVergleich::OnScroll, this);
    m_scrollBar->Bind(wxEVT_SCROLL_THUMBRELEASE, &CProduktVergleich::OnScroll, this);

    m_closeLink = new CVRLinkButton(this, IDC_CLOSE_LINK, ToWx(LoadAppText(IDS_COMPARISON_CLOSE)));
    m_closeLink->SetBackgroundColor(0xFFFFFF);
    // The link's whole width: its text and the gap it draws beside it (SizeToContent tells the
    // text's width only).
    m_closeLink->SizeToContent();
    m_closeLinkWidth = m_closeLink->GetBestSize().x;

    m_checkButton = new CVRColorButton(this, IDC_CHECK_MORE, ToWx(LoadAppText(IDS_COMPARISON_CHECK_MORE)));
    m_checkButton->SetBackgroundColor(0xFFFFFF);
    m_checkButton->Disable();

    m_tripPage = new wxCheckBox(this, IDC_TRIP_PAGE, ToWx(LoadAppText(IDS_COMPARISON_TRIP_PAGE)));
    m_tripPage->SetFont(m_tripPage->GetFont().Bold());
    m_tripPage->SetValue((Features2() & kFeatureTripPagePreset) != 0);
    m_tripPage->Hide();
    m_tripPageInfo = new wxButton(this, IDC_TRIP_PAGE_INFO, L"i", wxDefaultPosition, wxSize(15, 15));
    m_tripPageInfo->SetToolTip(ToWx(CPaginarManual::ToolTip()));
    NameControlItself(m_tripPageInfo, [] { return ToWx(CPaginarManual::ToolTip()); });
    m_tripPageInfo->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { CPaginarManual::Open(m_target.GetSafeHwnd()); });
    m_tripPageInfo->Hide();

    m_targetChoice = new wxChoice(this, IDC_TARGET);
    // No label stands by the list of where the transfer goes; its value names a target.
    NameControlItself(m_targetChoice, [] { return ToWx(LoadAppText(IDS_CUSTOMER_DATA_CHOICE)); });
    m_targetChoice->Disable();

    m_transferButton = new CVRColorButton(this, IDC_TRANSFER, L"Bitte Angebot anklicken");
    m_transferButton->SetBackgroundColor(0xFFFFFF);
    m_transferButton->SetGradientColor(0xB7FFB7);
    m_transferButton->SetTextColor(0x009900);
    m_transferButton->SetBorderColor(0x009900);
    m_transferButton->SetShadowColor(0x00AD00);
    m_transferButton->Disable();

    m_closeIcon = new CVRLinkButton(this, IDC_CLOSE_ICON, wxEmptyString);
    m_closeIcon->SetIcon(CProductComparisonPainter::CloseIcon(), 22, 22);
    m_closeIcon->SetBackgroundColor(CProductComparisonPainter::kHeader);
    m_closeIcon->SetSize(22, 22);

    // Button events travel up to the parent, so they are bound here by control ID. OnCharHook
    // depends on this when it turns Enter into a button event with the focused control's ID.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Transfer(); }, IDC_TRANSFER);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheckMore(); }, IDC_CHECK_MORE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, IDC_CLOSE_ICON);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CloseDialog(); }, IDC_CLOSE_LINK);
}

DWORD CProduktVergleich::Features2() const
{
    return m_appContext.Agent().m_session.GetFeatures2();
}

// ---------------------------------------------------------------- request and answers

void CProduktVergleich::SendRequest()
{
    // Collects what the request path needs and starts the request on the global connection. The
    // path must be set before RequestThreadData starts the work; the answer then comes to m_target
    // and from there to OnMessage.
    SProductRequestParts parts;
    CUrlDirectory::Instance().GetPath(URLID_API_CONNECTWS_USP, parts.servicePath, m_appContext.Agent().m_strCountry,
        m_appContext.Program().m_strLanguage);
    parts.version = m_appContext.Program().m_strVersion;
    parts.searchParams = m_request.requestText;
    parts.duration = m_request.duration;
    parts.travelDate = static_cast<int>(m_request.departure);
    parts.departureAirport = m_request.offer.hfl;
    parts.baseOfferId = m_request.offer.OfferID;
    parts.xmlAnalysis = m_state == EState::XmlAnalysis;
    if (!g_sslConnection.Connect())
        return;  // the waiting screen stays until the agent closes
    g_sslConnection.SetExtraHeaders(std::wstring());
    g_sslConnection.SetRequestPath(CProductComparisonRequest::RequestPath(parts).Std());
    RequestThreadData(m_target.GetSafeHwnd(), true, false);
}

// A connection error is reported but leaves m_state alone, so the window stays on its waiting
// picture. A UM_REQUESTDONE for another reason needs no action here, as the data itself arrives
// with UM_REQUESTDATA.
void CProduktVergleich::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_REQUESTDATA) {
        OnRequestData();
    } else if (message == UM_REQUESTDONE && wParam == REQUESTDONE_WININET_ERROR) {
        m_appContext.ShowConnectionError(static_cast<DWORD>(lParam));
    }
}

// Handles the answer according to the state in which it was requested. Once the state has left
// Waiting, a second data message is not parsed again, which protects running checks and the
// current selection.
void CProduktVergleich::OnRequestData()
{
    if (m_state == EState::Waiting) {
        // Must come before ParseAnswer: painting shows the waiting picture and IsOnLink refuses
        // hits as long as the state is Waiting.
        m_state = EState::Idle;
        ParseAnswer();
        if (m_answer.ProductCount() > 0) {
            // Opens the range of products to check; StartNextCheck walks through that range and
            // would have no batch to work on without it.
            m_answer.NextCheckBatch();
            StartNextCheck();
        }
    } else if (m_state == EState::XmlAnalysis) {
        m_appContext.CopyToClipboard(g_strResponse, m_target.GetSafeHwnd());
        wxMessageBox(L"XML der USP Kommuniaktion befindet sich in der Zwischenablage.", GetTitle(), wxOK, this);
        // Closing is put off until this message handler has returned, so the dialog is not ended
        // while one of its own callbacks is still running.
        CallAfter([this] { CloseDialog(); });
    }
    UpdateCheckButton(false);
}

void CProduktVergleich::ParseAnswer()
{
    if (!m_answer.Parse(g_strResponse, m_context, m_fonts)) {
        wxMessageBox(L"ERROR: invalid response", GetTitle(), wxOK, this);
        CallAfter([this] { CloseDialog(); });
        return;
    }
    // How many columns fit is known only after CalcWindowLayout has seen the parsed metrics. The
    // columns are therefore filled for the widest case first and filled again below for
    // m_visibleColumns, each time followed by new icon positions.
    m_answer.ScrollTo(0, CProductComparisonAnswer::kMaxColumns + 1);
    UpdateStatusIconPositions();
    int width = 0;
    int height = 0;
    CalcWindowLayout(width, height);
    PlaceWindow(width, height);
    m_answer.ScrollTo(0, m_visibleColumns);
    UpdateStatusIconPositions();
    m_selected = m_answer.BaseIndex();
    Redraw();
}

// Looks for the next product that can be checked and returns as soon as one check has started; the
// reply brings control back through OnCheckMessage. The loop is there for checks that cannot
// start: they are skipped at once, because no reply would ever arrive to move the batch on.
void CProduktVergleich::StartNextCheck()
{
    for (;;) {
        const int index = m_answer.NextCheckableProduct();
        if (index < 0) {
            // The batch is done (or held only products that cannot be checked).
            m_state = EState::Idle;
            UpdateCheckButton(true);
            return;
        }
        const Json::Value& product = *m_answer.Product(index);
        const CString offerId = CProductComparisonAnswer::JsonText(product, "KLOfferID");
        const CString tourOperator = CProductComparisonAnswer::JsonText(product, "TourOperator");
        const int travelDate = static_cast<int>(m_request.departure);
        m_state = EState::Checking;
        // Product 0 opens the transfer row when its check starts, without waiting for the result.
        // Other products get it from OnCheckResult if they are selected, or from a click.
        if (index == 0)
            EnableTransfer(tourOperator, true);
        if (m_checker &&
            m_checker->StartCheck(offerId, tourOperator, travelDate, travelDate + m_request.duration * kSecondsPerDay))
            return;
        m_answer.SkipCheck();  // a check that cannot start must not hold up the others
    }
}

// Receives the checker's replies. A result is merged into the product, while UM_REQUESTDONE on
// this target counts as a check that ended without one, so the batch goes on with the next
// product.
void CProduktVergleich::OnCheckMessage(UINT message, WPARAM, LPARAM lParam)
{
    if (!m_checker || (message != UM_CHECKRESULT && message != UM_REQUESTDONE))
        return;
    const SVacancyCheckReply& reply = CMessagePayload::Get<SVacancyCheckReply>(lParam);
    // Drops late replies: those of an earlier check, told by their generation, and those arriving
    // after Transfer has set the state to Idle. Merging them would credit a result to whichever
    // product is next in line.
    if (!m_checker->IsCurrent(reply.generation) || m_state != EState::Checking)
        return;
    if (message == UM_CHECKRESULT) {
        OnCheckResult();
        return;
    }
    // A failed check leaves its product unchecked; the others still get theirs.
    m_answer.SkipCheck();
    StartNextCheck();
}

// Gathers the checker's findings into one result, merges it into the product and then decides
// whether the batch goes on.
void CProduktVergleich::OnCheckResult()
{
    // The product index is taken before the merge, because NextCheck() is read again afterwards to
    // see what comes next.
    const int index = m_answer.NextCheck();
    const Json::Value* product = m_answer.Product(index);
    if (product == nullptr) {
        m_state = EState::Idle;
        return;
    }
    SComparisonCheckResult result;
    result.cautions = m_checker->GetCautionText();
    result.statusText = m_checker->GetStatusText();
    result.status = m_checker->GetStatus(1, 2, 3, 0, 0);
    result.sessionId = m_checker->GetSessionId();
    result.totalPrice = m_checker->GetTotalPrice();
    result.priceInformation = m_checker->GetPriceInformation();
    result.flights = m_checker->GetFlightJson();
    m_checker->GetFlights(result.segments);
    const bool grew = m_answer.MergeCheckResult(result, m_context, m_fonts);
    // The transfer is opened for the product on which the selection stands, and only with a
    // session ID and a status other than 2. Results for other products leave the transfer row as
    // it is.
    if (result.status != 2 && !result.sessionId.IsEmpty() && index == m_selected)
        EnableTransfer(CProductComparisonAnswer::JsonText(*m_answer.Product(index), "TourOperator"), true);
    // Longer texts can enlarge the blocks, and then the icon positions, the foot row and the
    // window size no longer match the metrics.
    if (grew) {
        UpdateStatusIconPositions();
        int width = 0;
        int height = 0;
        CalcWindowLayout(width, height);
        PlaceWindow(width, height);
    }
    Redraw();
    // With a batch end of 4 and 9 products, NextCheck() at 3 starts another check; at 4 the batch
    // is over and the button for more checks is enabled. At 9 nothing is left and the button stays
    // as it is.
    if (m_answer.NextCheck() < m_answer.BatchEnd()) {
        StartNextCheck();
    } else {
        m_state = EState::Idle;
        if (m_answer.NextCheck() < m_answer.ProductCount())
            UpdateCheckButton(true);
    }
}

// This can switch the button on but not off; switching it off is left to OnCheckMore. The force
// flag is passed on to CanCheckMore, which has the decision.
void CProduktVergleich::UpdateCheckButton(bool force)
{
    if (m_answer.CanCheckMore(force))
        m_checkButton->Enable();
}

// The button goes off first, so a second click cannot open another batch while this one is
// running.
void CProduktVergleich::OnCheckMore()
{
    m_checkButton->Disable();
    m_answer.NextCheckBatch();
    StartNextCheck();
}

// ---------------------------------------------------------------- transfer

void CProduktVergleich::EnableTransfer(const CString& tourOperator, bool enable)
{
    // Sets up the foot row for one tour operator. The target list is refilled only when the
    // transfer is enabled; when it is disabled the old entries stay visible but cannot be chosen.
    m_transferButton->SetLabel(ToWx(LoadAppText(IDS_COMPARISON_TRANSFER)));
    m_transferButton->Enable(enable);
    m_transferButton->Refresh();
    if (enable) {
        const SExportTargetChoice choice = CComparisonExportTargets::For(
            m_appContext, tourOperator, IDS_COMPARISON_TARGET_SERVICECENTER, IDS_COMPARISON_TARGET_BOOKING_MASK);
        m_targetChoice->Clear();
        // The export type travels as a number inside the client data pointer and is cast back in
        // Transfer. It points to nothing, so there is nothing to free.
        for (const SExportTargetEntry& entry : choice.entries)
            m_targetChoice->Append(
                ToWx(entry.caption), reinterpret_cast<void*>(static_cast<std::intptr_t>(entry.exportType)));
        m_targetChoice->SetSelection(std::max(choice.selected, 0));
    }
    m_targetChoice->Enable(enable);
    // The box needs both an enabled transfer and an operator on the list. Its tick is set back to
    // the preset on each call, so a choice the agent made for one product does not carry over to
    // the next.
    const bool tripPage = enable && m_appContext.IsInPaginarListNum(tourOperator, m_context.travelType);
    m_tripPage->Enable(tripPage);
    m_tripPage->SetValue(tripPage && (Features2() & kFeatureTripPagePreset) != 0);
    // The targets' names may need a wider choice than the foot row gave the empty one.
    if (m_targetChoice->GetBestSize().x > m_targetChoice->GetSize().x) {
        int width = 0;
        int height = 0;
        CalcWindowLayout(width, height);
        PlaceWindow(width, height);
    }
}

// Hands the selected product to the owner. The service centre and booking mask targets close the
// dialog afterwards; other targets keep it open until the export reports its outcome. Without a
// selected product nothing happens.
void CProduktVergleich::Transfer()
{
    const Json::Value* product = m_answer.Product(m_selected);
    if (product == nullptr)
        return;
    if (m_state == EState::Waiting || m_state == EState::XmlAnalysis)
        RequestThreadData(nullptr, false, false);
    if (m_checker)
        m_checker->Cancel();
    // From here on OnCheckMessage ignores replies that are still on their way, so the product is
    // not changed during the hand-over.
    m_state = EState::Idle;
    const CString text = CProductComparisonRequest::HandOverText(*product, m_request.offer,
        m_checker ? m_checker->GetXmlModusName() : CString(), CNewXmlAvailabilityAndPriceChecker::GetXmlTarget());
    // EnableTransfer can tick the box by the preset even while the layout keeps it hidden, so the
    // tick counts only when the box is shown.
    if (m_tripPage->IsShown() && m_tripPage->GetValue())
        m_appContext.PrepareTripPageForProduct(
            *product, m_request.offer.zfl, m_request.offer.personen, m_request.offer.iff);
    // Reads back the export type that EnableTransfer stored with the entry. If nothing is
    // selected, the service centre is the target.
    const int selection = m_targetChoice->GetSelection();
    const int target = selection == wxNOT_FOUND
        ? kTargetServiceCenter
        : static_cast<int>(reinterpret_cast<std::intptr_t>(m_targetChoice->GetClientData(selection)));
    if (m_owner != nullptr) {
        // The product comparison as the screen, a booking page as the offer's origin.
        ExportTracker::SetCurrent(1, 1);
        if (target == kTargetServiceCenter) {
            // Works on a copy, so the product's data does not overwrite the offer in m_request.
            // The record and the text are locals passed by address, which works because
            // SendMessage returns only after the owner has handled them; a posted message would
            // find them gone.
            COfferRecord record = m_request.offer;
            CProductComparisonAnswer::FillOfferRecord(*product, record, m_context);
            SendMessage(m_owner, UM_SCEXPORT, 0, reinterpret_cast<LPARAM>(&record));
        } else if (target == kTargetBookingMask) {
            SendMessage(m_owner, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&text));
        } else {
            // A refused export (one still runs, a target without channel) was told by the export;
            // the dialog stays so that the agent can try again, as it does after a failed one.
            if (SendMessage(
                    m_owner, UM_CRSEXPORTREQUEST, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(&text)) != 0)
                WaitForTheExport();
            return;
        }
    }
    CallAfter([this] { CloseDialog(); });
}

// Outcomes of other bars come in here too and are ignored. The first outcome for the own bar ends
// the listening whether or not it was delivered; after a failure the dialog stays, and another
// Transfer starts listening afresh.
void CProduktVergleich::WaitForTheExport()
{
    m_exportWait = CExportOutcomes::Listen([this](HWND bar, bool delivered) {
        if (bar != m_owner)
            return;
        m_exportWait.Reset();
        if (delivered)
            CallAfter([this] { CloseDialog(); });
    });
}

// The parameters are a local string passed by address, so this too needs the waiting SendMessage.
// The dialog stays open.
void CProduktVergleich::RequestDateList(const Json::Value& product)
{
    const CString params = CProductComparisonRequest::DateListParams(
        product, m_request.offer, m_context.travelType, static_cast<int>(m_request.departure));
    if (m_owner != nullptr)
        SendMessage(m_owner, UM_SHOWHOTELINFO, 0, reinterpret_cast<LPARAM>(&params));
}

// ---------------------------------------------------------------- layout

int CProduktVergleich::SlotLeft(int slot) const
{
    // Slot 0 is the base column and the alternatives follow from slot 1. With a label width of 150
    // and columns of 190, slot 0 starts at 150 and slot 2 at 150 + 2 * 190 = 530.
    const SComparisonMetrics& m = m_answer.Metrics();
    return m.labelWidth + m.columnWidth * slot;
}

// Computes the client size for the current metrics and places the child controls on the way; the
// caller passes the result to PlaceWindow. If the foot row is too narrow, the minimum width in the
// shared metrics is raised and the loop runs again. That width is kept, so later layouts start
// from it.
void CProduktVergleich::CalcWindowLayout(int& width, int& height)
{
    SComparisonMetrics& m = m_answer.MutableMetrics();
    const int count = m_answer.ProductCount();
    for (;;) {
        // Without a base product its column is still reserved, so 3 products then need 4 columns.
        // The screen limits this further: at 1280 pixels, with labels of 150 and columns of 190,
        // 1130 / 190 gives 5. The inner max avoids a division by zero when the column width is 0.
        int visible = count + (m_answer.BaseIndex() < 0 ? 1 : 0);
        const int screenWidth = wxDisplay(
            wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
                                    .GetGeometry()
                                    .width;
        visible = std::min(visible, std::max(1, (screenWidth - m.labelWidth) / std::max(m.columnWidth, 1)));
        m_visibleColumns = std::max(1, std::min(visible, CProductComparisonAnswer::kMaxColumns));

        // With 8 products and 5 visible columns the range is 4 and the thumb 1, giving positions 0
        // to 3. The flag keeps later layouts from setting the thumb back to 0 while the agent has
        // scrolled.
        if (count > m_visibleColumns && !m_scrollBarSetUp) {
            m_scrollBar->SetScrollbar(0, 1, count - m_visibleColumns + 1, 1);
            m_scrollBar->Enable();
            m_scrollBarSetUp = true;
        } else if (count <= m_visibleColumns) {
            m_scrollBar->Disable();
        }
        width = std::max(m.columnWidth * m_visibleColumns + m.labelWidth, m.minimumWidth);
        int y = m.headerHeight + m.infoHeight + m.headlineHeight + m.productBlockHeight + m.traitsHeight +
            m.flightBlockHeight;
        if (m_scrollBarSetUp) {
            const int barHeight = m_scrollBar->GetBestSize().y;
            // The bar starts to the right of the base column, since the labels and the base
            // product stay in place when scrolling.
            m_scrollBar->SetSize(m.labelWidth + m.columnWidth, y, width - m.labelWidth - m.columnWidth, barHeight);
            m_scrollBar->Show();
            y += barHeight;
        }
        // The foot row is filled from the right: transfer button, target list, trip page box,
        // check button. The close link takes the left end, and the space remaining for it decides
        // whether the row fits.
        const wxSize transferSize = m_transferButton->GetBestSize();
        const int transferTop = y + 2;
        m_transferButton->SetSize(width - m.margin - transferSize.x, transferTop, transferSize.x, transferSize.y);
        const wxSize choiceSize = m_targetChoice->GetBestSize();
        // The theme's drop-down list may be taller than the buttons.
        height = y + 2 * m.margin + std::max(transferSize.y, choiceSize.y);
        const int choiceLeft = m_transferButton->GetPosition().x - 4 - std::max(choiceSize.x, 140);
        m_targetChoice->SetSize(choiceLeft, transferTop + 1, std::max(choiceSize.x, 140), choiceSize.y);
        int right = choiceLeft - 4;
        // Asked without an operator here, because this settles whether the box appears at all;
        // EnableTransfer asks again with the product's operator before it can be used.
        if (m_appContext.IsInPaginarListNum(CString(), m_context.travelType) &&
            (Features2() & kFeatureTripPages) != 0) {
            // The toolkit's own need: its check mark and spacing beside the bold text.
            const wxSize boxSize = TextNeedOf(m_tripPage);
            const int boxWidth = boxSize.x;
            m_tripPage->SetSize(right - boxWidth, transferTop + 1, boxWidth, std::max(boxSize.y, choiceSize.y));
            m_tripPage->Show();
            right -= boxWidth + 8;
        } else {
            m_tripPage->Hide();
            right -= 8;
        }
        const wxSize checkSize = m_checkButton->GetBestSize();
        const int checkLeft = right - 4 - checkSize.x;
        if (checkLeft < 0)
            m.minimumWidth = width - checkLeft + 4;
        else
            m_checkButton->SetSize(checkLeft, transferTop, checkSize.x, transferSize.y);
        right = checkLeft;
        // Example: at width 600 with right at 120 and a link of 130, 18 pixels are missing, so the
        // minimum becomes 600 + 8 + 18 = 626. The next pass has right at 146, which leaves 8
        // pixels to spare. A negative checkLeft also ends up here, so the check button gets its
        // place in the next pass.
        if (right - m_closeLinkWidth - 8 < 0) {
            // The foot row does not fit: widen and lay out again.
            m.minimumWidth = std::max(m.minimumWidth, width) + 8 - (right - m_closeLinkWidth - 8);
            continue;
        }
        m_closeLink->SetSize(4, transferTop + 2, m_closeLinkWidth, m_closeLink->GetBestSize().y);
        return;
    }
}

// Takes a client size and centres the window on the parent's display. The outer size is read after
// SetClientSize because it includes the border. A window higher than the display starts at its top
// edge: 1200 on 1080 would give -60, which becomes 0.
void CProduktVergleich::PlaceWindow(int width, int height)
{
    SetClientSize(width, height);
    const int display = wxDisplay::GetFromWindow(GetParent() != nullptr ? GetParent() : this);
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetGeometry();
    const wxSize size = GetSize();
    SetPosition(wxPoint(area.x + (area.width - size.x) / 2, area.y + std::max(0, (area.height - size.y) / 2)));
    Refresh();
}

// An x of 0 means that the slot has no icon, and HitStatusIcon relies on that. Must run after a
// change of the metrics, the visible column count or the scrolled columns.
void CProduktVergleich::UpdateStatusIconPositions()
{
    const SComparisonMetrics& m = m_answer.Metrics();
    m_statusIconX.fill(0);
    m_statusIconX[0] = m.labelWidth + m.columnWidth - m.margin - CProductComparisonPainter::kStatusIconSize;
    // Each position builds on the one to its left, so filled columns must follow each other
    // without a gap. With labels of 150, columns of 190, a margin of 5 and an icon of 15, slot 0
    // is at 320, slot 1 at 510 and slot 2 at 700.
    for (int slot = 1; slot < CProductComparisonAnswer::kMaxColumns && slot < m_visibleColumns; ++slot) {
        if (m_answer.Columns()[static_cast<std::size_t>(slot - 1)] != CProductComparisonAnswer::kEmptyColumn)
            m_statusIconX[static_cast<std::size_t>(slot)] =
                m_statusIconX[static_cast<std::size_t>(slot - 1)] + m.columnWidth;
    }
    // Cleared only after the loop, because slot 1 is derived from this value even when there is no
    // base product.
    if (m_answer.BaseIndex() < 0)
        m_statusIconX[0] = 0;
    m_statusIconY = m.headerHeight + m.infoHeight + m.headlineHeight + m.margin;
}

// The answer must move its columns before the icon positions are computed from them. The selection
// is a product index, not a slot, so it stays with its product while scrolling.
void CProduktVergleich::ScrollTo(int position)
{
    m_scrollPosition = position;
    m_scrollBar->SetThumbPosition(position);
    m_answer.ScrollTo(position, m_visibleColumns);
    UpdateStatusIconPositions();
    Redraw();
}

// Line, page and end commands each move by one column, counted from m_scrollPosition; dragging
// takes the position from the event.
void CProduktVergleich::OnScroll(wxScrollEvent& event)
{
    const wxEventType type = event.GetEventType();
    const int maximum = m_scrollBar->GetRange() - m_scrollBar->GetThumbSize();
    int position = m_scrollPosition;
    if (type == wxEVT_SCROLL_LINEUP || type == wxEVT_SCROLL_PAGEUP || type == wxEVT_SCROLL_TOP) {
        if (position > 0)
            --position;
    } else if (type == wxEVT_SCROLL_LINEDOWN || type == wxEVT_SCROLL_PAGEDOWN || type == wxEVT_SCROLL_BOTTOM) {
        if (position < maximum)
            ++position;
    } else {
        // The upper limit is kept at 0 or above because clamp requires a lower bound that does not
        // exceed the upper one.
        position = std::clamp(event.GetPosition(), 0, std::max(maximum, 0));
    }
    ScrollTo(position);
}

// ---------------------------------------------------------------- mouse

bool CProduktVergleich::IsOnLink(const Json::Value* product, const wxPoint& point) const
{
    // The rectangle comes from the last drawing of the product. A product that has not been drawn
    // yet lacks these members and cannot be hit; the edges themselves count as inside.
    if (m_state == EState::Waiting || product == nullptr)
        return false;
    for (const char* name : {"LCodeX1", "LCodeY1", "LCodeX2", "LCodeY2"})
        if (!product->isMember(name))
            return false;
    return point.x >= JsonIntOr(*product, "LCodeX1") && point.x <= JsonIntOr(*product, "LCodeX2") &&
        point.y >= JsonIntOr(*product, "LCodeY1") && point.y <= JsonIntOr(*product, "LCodeY2");
}

// Returns the slot under the point, not the product index, or -1. An icon whose product has
// VakanzStatus 0 also gives -1, so no balloon is prepared for it.
int CProduktVergleich::HitStatusIcon(const wxPoint& point) const
{
    const int size = CProductComparisonPainter::kStatusIconSize;
    if (point.y < m_statusIconY || point.y > m_statusIconY + size)
        return -1;
    for (int slot = 0; slot < CProductComparisonAnswer::kMaxColumns; ++slot) {
        const int x = m_statusIconX[static_cast<std::size_t>(slot)];
        const Json::Value* product = m_answer.Product(m_answer.ProductOfSlot(slot));
        if (x == 0 || product == nullptr || point.x < x || point.x > x + size)
            continue;
        return JsonIntOr(*product, "VakanzStatus") != 0 ? slot : -1;
    }
    return -1;
}

// Tracks the hand cursor over the room line links and starts the delay for the vacancy balloon.
// The links are tried on the base product first and then on the alternatives up to the first empty
// slot; the icons are tested only if no link was hit.
void CProduktVergleich::OnMouseMove(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint point = event.GetPosition();
    m_lastMouse = point;
    const SComparisonMetrics& m = m_answer.Metrics();
    const int top = m.headerHeight + m.infoHeight;
    bool onLink = false;
    if (point.y > top && point.y < top + m.headlineHeight + m.productBlockHeight) {
        onLink = IsOnLink(m_answer.Product(m_answer.BaseIndex()), point);
        for (int slot = 1; !onLink && slot <= CProductComparisonAnswer::kMaxColumns; ++slot) {
            const int index = m_answer.ProductOfSlot(slot);
            if (index < 0)
                break;
            onLink = IsOnLink(m_answer.Product(index), point);
        }
        if (!onLink) {
            // Each move over an icon starts the timer anew, so the balloon appears once the mouse
            // has rested there for the delay. Moving off the icon within this band sets the slot
            // to -1, and the tick then shows nothing.
            m_pendingBalloonSlot = HitStatusIcon(point);
            if (m_pendingBalloonSlot >= 0)
                m_balloonTimer.StartOnce(kBalloonDelayMs);
        }
    }
    if (onLink != m_overLink) {
        m_overLink = onLink;
        SetCursor(onLink ? wxCursor(wxCURSOR_HAND) : wxNullCursor);
    }
}

// Runs after the delay, so slot and mouse position are tested again: the mouse may have left the
// icon or the columns may have scrolled in the meantime.
void CProduktVergleich::ShowVacancyBalloon(int slot)
{
    if (slot < 0 || slot > CProductComparisonAnswer::kMaxColumns)
        return;
    // The position array has ten elements, so the index is held at 9 at most.
    const int x = m_statusIconX[static_cast<std::size_t>(std::min(slot, 9))];
    const int size = CProductComparisonPainter::kStatusIconSize;
    // The cursor has moved on since the timer started.
    if (m_lastMouse.x < x || m_lastMouse.x > x + size || m_lastMouse.y < m_statusIconY ||
        m_lastMouse.y > m_statusIconY + size)
        return;
    const Json::Value* product = m_answer.Product(m_answer.ProductOfSlot(slot));
    if (product == nullptr)
        return;
    if (!m_balloon)
        m_balloon = std::make_unique<korvell::balloons::CVacancyInfoBalloon>(this);
    using Answer = CProductComparisonAnswer;
    m_balloon->SetTexts(CProductComparisonRequest::OperatorCode(Answer::JsonText(*product, "TourOperator")),
        Answer::JsonText(*product, "BA_Meldung"), Answer::JsonText(*product, "BA_WeitereMitteilungen"),
        Answer::JsonText(*product, "BA_BemerkungVA"));
    // The balloon works in screen coordinates. An icon corner at (500, 300) gives an anchor from
    // 500 to 507 and 300 to 315, with its centre at (503, 307).
    const wxPoint corner = ClientToScreen(wxPoint(x, m_statusIconY));
    const RECT anchor{corner.x, corner.y, corner.x + 7, corner.y + size};
    const POINT centre{(anchor.left + anchor.right) / 2, (anchor.top + anchor.bottom) / 2};
    m_balloon->PopUpKeepVisible(&centre, &anchor);
}

// A click on a room line asks for that product's date list; elsewhere in a column it selects the
// product. The base column is tried first, then the alternatives up to the first empty slot.
void CProduktVergleich::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint point = event.GetPosition();
    const SComparisonMetrics& m = m_answer.Metrics();
    const int top = m.headerHeight + m.infoHeight;
    if (point.y < top || point.y > top + m.productBlockHeight + m.flightBlockHeight + m.traitsHeight)
        return;
    // Needs a valid product index, as the product is dereferenced without a test. The transfer is
    // enabled only if the product has a session ID from a check and names its tour operator.
    const auto select = [this](int index) {
        const Json::Value& product = *m_answer.Product(index);
        m_selected = index;
        CString session;
        const CString tourOperator = CProductComparisonAnswer::JsonText(product, "TourOperator");
        EnableTransfer(tourOperator,
            CProductComparisonAnswer::GetJsonText(product, "XmlVakanzSessionId", session) && !tourOperator.IsEmpty());
        Redraw();
    };
    const int base = m_answer.BaseIndex();
    if (point.x > m.labelWidth && point.x < m.labelWidth + m.columnWidth && base >= 0) {
        if (IsOnLink(m_answer.Product(base), point))
            RequestDateList(*m_answer.Product(base));
        else
            select(base);
        return;
    }
    for (int i = 0; i < CProductComparisonAnswer::kMaxColumns; ++i) {
        const int index = m_answer.ProductOfSlot(i + 1);
        if (index < 0)
            return;
        const int left = SlotLeft(i + 1);
        if (point.x <= left || point.x >= left + m.columnWidth)
            continue;
        // Column marks are counted from the first alternative, so mark i belongs to slot i + 1.
        // The positions come from the last drawing.
        const wxPoint mark = m_lastPaint.columnMarks[static_cast<std::size_t>(i)];
        if (point.x >= mark.x && point.x <= mark.x + kColumnMarkSize && point.y >= mark.y &&
            point.y <= mark.y + kColumnMarkSize)
            return;
        if (IsOnLink(m_answer.Product(index), point)) {
            RequestDateList(*m_answer.Product(index));
            continue;
        }
        select(index);
        return;
    }
}

// ---------------------------------------------------------------- painting, keys, closing

void CProduktVergleich::Redraw()
{
    Refresh(false);
}

// Draws into a bitmap and takes back the geometry that the mouse handlers need, such as the column
// marks.
void CProduktVergleich::OnPaint(wxPaintEvent&)
{
    // A paint handler has to create this object even when it draws nothing; otherwise Windows
    // keeps the area invalid and goes on sending paint messages.
    wxPaintDC screen(this);
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // Everything goes into one bitmap first, so the check results never make the window flicker.
    m_picture = wxBitmap(client.x, client.y);
    wxMemoryDC memory(m_picture);
    SComparisonPaintInput input;
    input.answer = &m_answer;
    input.context = &m_context;
    input.fonts = &m_fonts;
    input.client = client;
    input.waiting = m_state == EState::Waiting || m_state == EState::XmlAnalysis;
    input.selected = m_selected;
    input.visibleColumns = m_visibleColumns;
    input.transferIcon = m_request.transfer;
    input.operatorSetBits = m_request.operatorSetBits;
    input.title = m_context.title;
    input.statusIconX = m_statusIconX;
    input.statusIconY = m_statusIconY;
    m_lastPaint = m_painter.Paint(memory, input);
    // The widths are known only after the first drawing with products. With a minimum of 600, an
    // info line of 742 and a foot note that fits, the minimum becomes 742. This picture is then
    // dropped, as PlaceWindow asks for a new one. The flag is set first, so the widening cannot
    // repeat itself.
    if (!input.waiting && m_answer.ProductCount() > 0 && !m_infoLineMeasured) {
        m_infoLineMeasured = true;
        if (m_lastPaint.infoLineWidth > 0 || m_lastPaint.footNoteWidth > 0) {
            // The info line and the foot note widen the window once; later drawings clip them.
            SComparisonMetrics& m = m_answer.MutableMetrics();
            m.minimumWidth = std::max({m.minimumWidth, m_lastPaint.infoLineWidth, m_lastPaint.footNoteWidth});
            int width = 0;
            int height = 0;
            CalcWindowLayout(width, height);
            PlaceWindow(width, height);
            return;
        }
    }
    screen.Blit(0, 0, client.x, client.y, &memory, 0, 0);
}

// Sees keys before the focused control does. Enter is consumed here even when no listed button has
// the focus, so it cannot trigger a default action.
void CProduktVergleich::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        CloseDialog();
        return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        // Enter works the focused button; it never closes the dialog by itself.
        wxWindow* focus = FindFocus();
        if (focus != nullptr && focus->IsEnabled() &&
            (focus == m_transferButton || focus == m_checkButton || focus == m_closeLink || focus == m_closeIcon)) {
            // Imitates a click: the event carries the control's ID and travels up to the dialog,
            // where CreateControls has bound the handlers.
            wxCommandEvent click(wxEVT_BUTTON, focus->GetId());
            click.SetEventObject(focus);
            focus->GetEventHandler()->ProcessEvent(click);
        }
        return;
    }
    event.Skip();
}

// Goes through the close event, so Escape, the link, the icon and a finished transfer all pass the
// clean-up in OnClose.
void CProduktVergleich::CloseDialog()
{
    Close();
}

// Ends everything that could still call back before the dialog goes: the export listener, an
// awaited answer, a running check and the balloon timer. Only then does the modal loop end, after
// which RunFor destroys the dialog. Outside a modal loop EndModal is not allowed, so the window is
// just hidden.
void CProduktVergleich::OnClose(wxCloseEvent&)
{
    m_exportWait.Reset();
    if (m_state == EState::Waiting || m_state == EState::XmlAnalysis)
        RequestThreadData(nullptr, false, false);
    if (m_checker)
        m_checker->Cancel();
    m_balloonTimer.Stop();
    m_overLink = false;
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
