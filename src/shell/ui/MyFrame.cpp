/*
 * Shows an offer page and carries the offer the agent chose to the command target window.
 * OpenOffer loads the page, which reports back through InvokeExternal and through messages relayed
 * by OnViewMessage; both can change the tour operator and what the bar offers. A press on the
 * transfer button runs OnTransfer and HandOver, which reads the booking data from the page before
 * choosing a route. m_transferring locks out further presses until the transfer fails or the frame
 * goes, while m_transferEnabled keeps the state the page asked for. A confirmed offer is read
 * before its page goes, in OpenOffer and Destroy.
 */
#include "shell/ui/MyFrame.h"

#include <wx/app.h>
#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include <string>

#include "application/MainWindow.h"
#include "application/ShellContext.h"
#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/IniReaders.h"
#include "shell/ShellStringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "export/ExportTracker.h"
#include "export/OfferFrameTransfer.h"
#include "net/JsonText.h"
#include "offers/BookingOfferData.h"
#include "offers/VakanzData.h"
#include "platform/CodePage.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/MonitorLayout.h"
#include "shell/ui/MyDialogBar.h"
#include "shell/ui/WxPopupPlacement.h"

namespace {

// Page functions of the offer pages: the booking id the page chose, the offer's tour operator
// ("TUI-12" → "TUI"), the booking session and the raw vacancy answer.
constexpr int kGetBookingIdFunction = 2;
constexpr int kGetTourOperatorFunction = 3;
constexpr int kVacancyDataFunction = 9;
constexpr int kRawVacancyDataFunction = 10;
// Frames of this kind may hand over without an export type; HandOver refuses that for the others
// when there is a target.
constexpr int kOwnHandlingKind = 4;
constexpr int kBarLine = 1;
constexpr int kHotelOnlyTravelType = 653;
constexpr int kHolidayHomeTravelType = 655;
// The command context decides what OnTitleCommand adds: 2 asks the page for its tour operator
// first, 1 closes the frame after the command.
constexpr int kBookingContext = 2;
constexpr int kMapContext = 1;

// Text argument of a page call. A missing argument, one of another type, or arguments that are no
// array give an empty text, so callers need no check of their own.
CString ArgumentText(const Json::Value& args, Json::ArrayIndex index)
{
    if (!args.isArray() || args.size() <= index || !args[index].isString())
        return {};
    return CString(Utf8ToWide(args[index].asString()).c_str());
}

long long ArgumentNumber(const Json::Value& args, Json::ArrayIndex index)
{
    if (!args.isArray() || args.size() <= index)
        return 0;
    return JsonInt64Of(args[index]);
}

// The parser's error text is dropped; callers learn only that the text was no JSON. Any JSON value
// passes, so they still have to check for an object before they read members.
bool ParsePageJson(const CString& text, Json::Value& value)
{
    std::string errors;
    return ParseJsonText(WideToUtf8(text.Std()), value, errors);
}

// The object must be a JSON object or null, since JsonCpp refuses a member lookup on other values.
// A missing member and one that is no string both give an empty text.
CString MemberText(const Json::Value& object, const char* name)
{
    const Json::Value& member = object[name];
    return member.isString() ? CString(Utf8ToWide(member.asString()).c_str()) : CString();
}

// The numbers here count from 0, those of the source from 1: switches1 is m_dwSwitches2, the same
// word SessionSwitch1 tests. The set is read once, when the constructor makes the bar, while
// SessionSwitch1 looks at the session at each call.
SPopupBarSwitches BarSwitches(const IShellContext& context)
{
    SPopupBarSwitches switches;
    switches.switches0 = context.Switches().m_dwSwitches;
    switches.switches1 = context.Switches().m_dwSwitches2;
    switches.features1 = context.Agent().m_session.GetFeatures2();
    switches.bookingSystems = context.Agent().m_session.GetBookingSystems();
    switches.country = context.Agent().m_strCountry;
    return switches;
}

}  // namespace

CMyFrame::CMyFrame(
    int kind, HWND commandTarget, const wxString& title, const wxRect& rect, wxWindow* parent, long style)
    : CMyFrame(ApplicationShellContext(), kind, commandTarget, title, rect, parent, style)
{ }

CMyFrame::CMyFrame(IShellContext& context, int kind, HWND commandTarget, const wxString& title, const wxRect& rect,
    wxWindow* parent, long style)
    : wxFrame(parent, wxID_ANY, title, rect.GetPosition(), rect.GetSize(), style)
    , m_context(context)
    , m_kind(kind)
    , m_commandTarget(commandTarget)
{
    m_ownHandling = kind == kOwnHandlingKind;
    SetName(wxS("KLHTMLVIEW"));
    // Made before the view, which is given this window's handle to report to.
    m_target.Create(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnViewMessage(message, wParam, lParam); });
    // The view reports to the frame, which adds its command context.
    m_view = new CKLHtmlView(this, wxID_ANY, m_target.GetSafeHwnd());
    m_view->SetSilent(true);
    // Calls from the page's script arrive in InvokeExternal of this frame, which passes on to the
    // view what it does not handle.
    m_view->SetExternalDispatch(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    // Kind 0 has no bar, and m_bar stays null for the frame's whole life; each use of it has to
    // check.
    if (kind != 0) {
        m_bar = new CMyDialogBar(this, m_context, kind, BarSwitches(m_context));
        m_bar->SetCommandHandler([this](int id) { OnBarCommand(id); });
        // A line separates the bar from the page; a static line, not an empty panel, which would
        // take a stop of its own on the Tab road though nothing in it takes a key.
        sizer->Add(
            new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxSize(-1, kBarLine), wxLI_HORIZONTAL), 0, wxEXPAND);
        sizer->Add(m_bar, 0, wxEXPAND);
    }
    SetSizer(sizer);
    // The hook sees a key before the focused control does, so Escape closes the frame also while
    // the page has the keyboard.
    Bind(wxEVT_CHAR_HOOK, &CMyFrame::OnCharHook, this);
}

bool CMyFrame::SessionSwitch1(DWORD bit) const
{
    return (m_context.Switches().m_dwSwitches2 & bit) != 0;
}

bool CMyFrame::SessionDebugSwitch() const
{
    return (m_context.Switches().m_dwSwitches & Switch0::DebugMode) != 0;
}

// Repeats the end of the message target for a frame deleted without Destroy. The owner's pointer
// is cleared only while it still names this frame, so a newer frame stored there is kept.
CMyFrame::~CMyFrame()
{
    m_target.Destroy();
    if (m_owner != nullptr && *m_owner == this)
        *m_owner = nullptr;
}

// The order matters: the offer is collected while the view can still call into the page, and the
// position is read while the window still exists. An iconized frame keeps the position remembered
// before. Without its message target the frame hears nothing more from the view until it is
// deleted.
bool CMyFrame::Destroy()
{
    CollectVacancyOffer();
    if (m_placement != nullptr && !IsIconized())
        RememberPlacement(*m_placement, this);
    m_target.Destroy();
    return wxFrame::Destroy();
}

// The frame keeps the address of the owner's pointer and writes to it at its end, so that pointer
// has to outlive the frame or be detached with null. Changing owners clears the old pointer if it
// still names this frame; setting the same owner again leaves it alone.
void CMyFrame::SetOwnerReference(CMyFrame** owner)
{
    if (m_owner != nullptr && m_owner != owner && *m_owner == this)
        *m_owner = nullptr;
    m_owner = owner;
}

// ---------------------------------------------------------------- navigation

int CMyFrame::ClassifyXmlModus(const CString& url)
{
    // The first match wins, so the bare "XMLModus=" has to stay last: it is part of the others and
    // would hide them. A URL with XMLModus=SE3FAMILY gives XmlModusSe3Family, one with an unlisted
    // value XmlModusOther, one without the parameter XmlModusNone.
    static constexpr std::pair<const wchar_t*, int> kKinds[] = {
        {L"XMLModus=SAIR", XmlModusSair},
        {L"XMLModus=SE3FLIGHT", XmlModusSe3Flight},
        {L"XMLModus=SE3FAMILY", XmlModusSe3Family},
        {L"XMLModus=ALT_FLIGHT", XmlModusAltFlight},
        {L"XMLModus=", XmlModusOther},
    };
    for (const auto& [part, kind] : kKinds) {
        if (url.Find(part) >= 0)
            return kind;
    }
    return XmlModusNone;
}

void CMyFrame::Navigate(const CString& url, const CString& headers, bool noCache)
{
    std::string body;
    // Each character of the post data gives one byte, its low eight bits, so the text must already
    // hold encoded bytes, one to a character. A character above 0xFF would lose its upper part.
    for (int i = 0; i < m_postData.GetLength(); ++i)
        body += static_cast<char>(m_postData[i] & 0xFF);
    // Kept twice: the frame hands its own copy to the booking data at the transfer, and the offer
    // record carries the other. OpenOffer therefore has to replace m_offer before it navigates.
    m_xmlModus = ClassifyXmlModus(url);
    m_offer.XmlModus = m_xmlModus;
    // A form post is never answered from the cache; a plain request asks the browser to check
    // with the server.
    if (!body.empty())
        m_view->Navigate2Post(url, body, headers + L"Content-Type: application/x-www-form-urlencoded\n");
    else
        m_view->Navigate(url, noCache ? headers + L"Cache-Control: no-cache\nPragma: no-cache\n" : headers);
    // Post data serve one navigation; without this the next plain request would be sent as a post
    // again. Header lines are joined on without a separator, so headers given by a caller have to
    // end with a line break.
    m_postData.Empty();
}

void CMyFrame::OpenOffer(const CString& url, const CString& offerId)
{
    OpenOffer(COfferRecord(), url, offerId);
}

void CMyFrame::OpenOffer(
    const COfferRecord& offer, const CString& url, const CString& offerId, const CString& headers, bool noCache)
{
    // Comes first, because it reads the old page and checks it against the old m_offerId and
    // m_offer, which the next lines replace.
    CollectVacancyOffer();
    m_offer = offer;
    m_vacancyConfirmed = false;
    m_scheduledFlight = false;
    m_offerId = offerId;
    Navigate(url, headers, noCache);
}

// ---------------------------------------------------------------- set-up

void CMyFrame::SetCommandTarget(HWND target, int context)
{
    m_commandTarget = target;
    m_view->SetOwner(target);
    m_view->EnableTitleCommands(context);
    m_view->EnableResultCallback(context);
}

void CMyFrame::SetCommandContext(int context)
{
    m_commandContext = context;
    m_view->EnableTitleCommands(context);
    m_view->EnableResultCallback(context);
}

void CMyFrame::SetPlacement(CPopupPlacement* placement)
{
    // The old placement takes the frame's present position before the new one moves the frame.
    if (m_placement != nullptr && !IsIconized())
        RememberPlacement(*m_placement, this);
    m_placement = placement;
    if (placement != nullptr)
        ApplyPlacement(*placement, this);
}

// Takes the size of the page's content and turns it into one for the whole frame. The bar's height
// is added before the limit is tested, so page and bar together stay within 85 percent of the
// screen height.
void CMyFrame::ResizeToContent(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    height += BarHeight();
    const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    // On a screen of 1080 the limit is 918. A page of 1000 with a bar of 65 needs 1065, so it is
    // cut to 918 and widened by a scroll bar, which would otherwise cover part of the content.
    const int limit = screenHeight * 85 / 100;
    if (height > limit) {
        height = limit;
        width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    }
    const wxSize frame = GetSize();
    const wxSize client = GetClientSize();
    // The difference between frame and client area is the title bar and borders. With 10 for it, a
    // content width of 600 becomes 615.
    width += frame.x - client.x + 5;
    height += frame.y - client.y + 5;
    // With a placement the new size is stored there, and ApplyPlacement sets the window; only a
    // frame without one is centred below.
    if (m_placement != nullptr) {
        m_placement->SetWidth(width);
        m_placement->SetHeight(height);
        ApplyPlacement(*m_placement, this);
        return;
    }
    const wxPoint topLeft = GetPosition();
    const RECT wanted{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    // The monitor is chosen by the frame's present corner with the new size. In an area from 0 to
    // 1920 a width of 615 starts at 652.
    const RECT area = GetMonitorLayout().NearestToRect(wanted).area;
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    SetSize(left, top, width, height);
}

// The first parameter with exactly this name wins. The value ends at a further equals sign:
// "a=1&OfferDestination=PMI=x" gives "PMI". Without the parameter the result is empty.
CString CMyFrame::OfferDestinationOf(const CString& params)
{
    int start = 0;
    // The last piece ends at the text's length, which puts start one past it and ends the loop; an
    // empty text is thus looked at once, as one empty piece.
    while (start <= params.GetLength()) {
        int end = params.Find(L'&', start);
        if (end < 0)
            end = params.GetLength();
        const CString piece = params.Mid(start, end - start);
        const int equals = piece.Find(L'=');
        if (equals >= 0 && piece.Left(equals) == L"OfferDestination") {
            const CString value = piece.Mid(equals + 1);
            const int more = value.Find(L'=');
            return more >= 0 ? value.Left(more) : value;
        }
        start = end + 1;
    }
    return {};
}

void CMyFrame::SetOfferParams(const CString& params)
{
    m_offerParams = params;
    m_destination = OfferDestinationOf(params);
}

// The order of the calls on the bar matters: FillIrisTargets extends the entries FillExportTargets
// has put in the combo box, and ShowPaginarControls reads the travel type set just before it.
void CMyFrame::SetOfferContext(const CString& tourOperator, const CString& second, int travelType)
{
    m_tourOperator = tourOperator;
    m_secondText = second;
    m_travelType = travelType;
    if (m_bar == nullptr)
        return;
    m_bar->FillExportTargets(tourOperator);
    m_bar->FillIrisTargets(tourOperator);
    m_bar->SetTourOperator(tourOperator);
    m_bar->SetTravelType(travelType);
    // The multi-vacancy page names its offer only at the transfer: no trip page for it.
    m_bar->ShowPaginarControls(
        !SessionSwitch1(Switch1::MultiVacancyPage) && m_context.IsInTripPageLists(CString(), travelType));
}

// Records the page's wish even while a transfer runs, but the button stays disabled until then.
// OnTransfer and WaitForTheExport apply the recorded wish after a failure.
void CMyFrame::EnableTransferButton(BOOL enable)
{
    m_transferEnabled = enable;
    if (m_bar != nullptr)
        m_bar->EnableTransferButton(enable != FALSE && !m_transferring);
}

// Changes whether the button is seen, not whether it can be pressed, and only where the bar's
// rules let such a request count.
void CMyFrame::SetExportEnabled(bool show)
{
    if (m_bar != nullptr)
        m_bar->ShowTransferButton(show);
}

int CMyFrame::BarHeight() const
{
    // The bar and the line above it.
    return m_bar != nullptr && m_bar->IsShown() ? m_bar->GetSize().y + kBarLine : 0;
}

// The operator is often known only once the page has loaded. The trip-page check box, disabled
// since the bar was made, is enabled here if operator and travel type are in the lists. The export
// targets are not filled again.
void CMyFrame::SetTourOperatorFromPage(const CString& tourOperator)
{
    m_tourOperator = tourOperator;
    if (m_bar == nullptr)
        return;
    m_bar->SetTourOperator(tourOperator);
    const bool inLists = m_context.IsInTripPageLists(tourOperator, m_travelType);
    m_bar->EnablePaginarCheck(inLists ? TRUE : FALSE);
    m_bar->UpdatePaginarToolTip(inLists);
}

// ---------------------------------------------------------------- page to program

LRESULT CMyFrame::OnViewMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == UM_TITLECOMMAND)
        return OnTitleCommand(lParam);
    if (m_commandTarget != nullptr)
        return SendMessage(m_commandTarget, message, wParam, lParam);
    return 0;
}

// In the booking context each title command first asks the page for its operator, since the page
// may have changed; an empty answer leaves the known one. A command without data is answered with
// 1 and goes no further.
LRESULT CMyFrame::OnTitleCommand(LPARAM lParam)
{
    if (m_commandContext == kBookingContext) {
        CString answer;
        if (m_view->CallJSStringFunction(kGetTourOperatorFunction, CString(), answer) && !answer.IsEmpty())
            SetTourOperatorFromPage(COfferFrameTransfer::OperatorCode(answer));
    }
    if (lParam == 0)
        return 1;
    if (m_commandTarget == nullptr)
        return 0;
    const LRESULT result = SendMessage(m_commandTarget, UM_TITLECOMMAND, static_cast<WPARAM>(m_commandContext), lParam);
    // Closing waits for the event loop, because this code still runs inside a message from the
    // view that the close would destroy.
    if (m_commandContext == kMapContext)
        CallAfter([this] { Close(true); });
    return result;
}

void CMyFrame::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE) {
        Close(true);
        return;
    }
    event.Skip();
}

void CMyFrame::ShowPrayerDebug(const wchar_t* prefix, const CString& argument) const
{
    if (!IsPrayerDebugEnabled())
        return;
    const CString text = CString(prefix) + L"\n\"" + argument + L"\"";
    wxMessageBox(ToWx(text), wxEmptyString, wxOK, const_cast<CMyFrame*>(this));
}

// The page's text is argument 1 for the first four names, while PrayerSetXMLVakanzfenster takes
// its number from argument 0. The result goes back to the script; the return value says only
// whether the call was known.
bool CMyFrame::InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result)
{
    if (method == "PrayResize") {
        result = PrayResize(ArgumentText(args, 1));
        return true;
    }
    if (method == "PrayOfferType") {
        result = PrayOfferType(ArgumentText(args, 1));
        return true;
    }
    if (method == "PrayVacancyStatusReady" || method == "PrayVacancyStatusChanged") {
        result = PrayVacancyStatus(ArgumentText(args, 1), method == "PrayVacancyStatusChanged");
        return true;
    }
    if (method == "PrayerSetXMLVakanzfenster") {
        result = PrayerSetXMLVakanzfenster(static_cast<int>(ArgumentNumber(args, 0)));
        return true;
    }
    return m_view->InvokeExternal(method, args, result);
}

bool CMyFrame::PrayResize(const CString& text)
{
    ShowPrayerDebug(L"Der VelmoGott erhört PrayResize:", text);
    Json::Value size;
    if (!ParsePageJson(text, size) || !size.isObject())
        return false;
    const int width = size["width"].isInt() ? size["width"].asInt() : 0;
    const int height = size["height"].isInt() ? size["height"].asInt() : 0;
    // Both measures have to exceed 200: 201 by 201 is taken, 200 by 900 is refused. Missing or
    // non-integer members count as 0 and are refused too.
    if (width <= 200 || height <= 200)
        return false;
    ResizeToContent(width, height);
    return true;
}

bool CMyFrame::PrayOfferType(const CString& text)
{
    ShowPrayerDebug(L"Der VelmoGott erhört PrayOfferType:", text);
    // A scheduled flight: the transfer goes to the flight booking form only.
    if (text != L"27")
        return true;
    m_scheduledFlight = true;
    m_offer.IsScheduledFlight = true;
    if (m_bar != nullptr)
        m_bar->SetScheduledFlightChoice();
    return true;
}

// Only the value 1 acts, by disabling the transfer button; a later vacancy report can enable it
// again.
bool CMyFrame::PrayerSetXMLVakanzfenster(int value)
{
    CString number;
    number.Format(L"%d", value);
    ShowPrayerDebug(L"Der VelmoGott erhört PraySetXMLVakanzfenster:", number);
    if (value == 1)
        EnableTransferButton(FALSE);
    return true;
}

// Takes the page's vacancy report and sets the confirmation CollectVacancyOffer relies on, the
// transfer button and the operator. The script gets true in each case, also for an empty or
// unreadable report.
bool CMyFrame::PrayVacancyStatus(const CString& text, bool changed)
{
    ShowPrayerDebug(
        changed ? L"Der VelmoGott erhört PrayVacancyStatusChanged:" : L"Der VelmoGott erhört PrayVacancyStatusReady:",
        text);
    if (text.IsEmpty())
        return true;
    Json::Value status;
    // A report that is not a JSON object is ignored.
    if (!ParsePageJson(text, status) || !status.isObject())
        return true;
    const CString code = MemberText(status, "status");
    // The status has to be the string "0" or "9"; a JSON number 0 does not count as available.
    const bool available = status["status"].isString() && (code == L"0" || code == L"9");
    m_vacancyConfirmed = available;
    // An offer that is not available still enables the button, unless it is a scheduled flight;
    // then the button keeps its state.
    if (available || !m_scheduledFlight)
        EnableTransferButton(TRUE);
    if (status["touroperator"].isString())
        SetTourOperatorFromPage(MemberText(status, "touroperator"));

    CString mode = MemberText(status, "xmlModus");
    mode.MakeUpper();
    const bool flight = mode == L"SE3FLIGHT";
    const bool family = mode == L"SE3FAMILY";
    // The ready report names where the offer comes from: a flight or a family search.
    if (!changed && (flight || family))
        ExportTracker::SetCurrent(flight ? 4 : 3, ExportTracker::Current().screen);
    if (m_commandTarget == nullptr)
        return true;
    if (flight || family) {
        // The pointer names the caller's text, so the receiver has to copy what it needs beyond
        // the call. SendMessage returns only after the message was handled.
        SendMessage(m_commandTarget, UM_AVAILABILITYCHECKED, flight ? kFlightCheck : kFamilyCheck,
            reinterpret_cast<LPARAM>(&text));
    } else if (changed) {
        SendMessage(m_commandTarget, UM_OFFERSTATUS, 0, reinterpret_cast<LPARAM>(&status));
    }
    return true;
}

// ---------------------------------------------------------------- the transfer bar

namespace {
// One sink for all frames of the process. While it is set, messages go there instead of a modal
// box; an empty function brings the box back.
std::function<void(UINT)> g_messageSink;
}

void CMyFrame::SetMessageSink(std::function<void(UINT stringId)> sink)
{
    g_messageSink = std::move(sink);
}

void CMyFrame::TellAgent(UINT stringId)
{
    if (g_messageSink) {
        g_messageSink(stringId);
        return;
    }
    wxMessageBox(ToWx(LoadAppText(stringId)), wxTheApp->GetAppDisplayName(), wxOK | wxICON_WARNING, this);
}

void CMyFrame::OnBarCommand(int id)
{
    switch (id) {
    case CMyDialogBar::kCloseId:
        Close(true);
        break;
    case CMyDialogBar::kTransferId:
        OnTransfer();
        break;
    case CMyDialogBar::kIrisPlusId:
        OnIrisPlus();
        break;
    default:
        break;
    }
}

// Runs one transfer from press to end. On success the lock stays set, because the frame either
// closes or waits for the export's outcome; on refusal it is released and the button returns to
// the state the page asked for.
void CMyFrame::OnTransfer()
{
    // The second click of a double click, or a click while the page keeps the button disabled.
    if (m_transferring || !m_transferEnabled)
        return;
    m_transferring = true;
    // Goes to the bar directly, so that m_transferEnabled keeps the page's wish for the return
    // after a failure.
    if (m_bar != nullptr)
        m_bar->EnableTransferButton(false);
    const bool done = HandOver(m_bar != nullptr ? m_bar->GetExportType() : -1);
    // An export to a reservation system: the frame waits for its end (WaitForTheExport).
    if (done && m_exportWait.IsActive())
        return;
    if (done) {
        // The offer is on its way; the frame goes, and a press that comes before it has gone (the
        // second click of a double click) finds the transfer still running.
        Close(true);
        return;
    }
    m_transferring = false;
    EnableTransferButton(m_transferEnabled);
}

// Returns true when nothing more is to be done in this frame, also for a route that sends nothing,
// and false when the agent should be able to try again. The steps depend on each other: the page
// may replace export type and offer id, the booking session is checked against that id, and the
// route follows from the final type.
bool CMyFrame::HandOver(int exportType)
{
    const bool hasTarget = m_commandTarget != nullptr;
    if (exportType < 0 && hasTarget && !m_ownHandling) {
        TellAgent(IDS_POPUP_NO_TARGET);
        return false;
    }
    // The multi-vacancy page knows which of its offers the agent chose.
    CString offerId = m_offerId;
    if (SessionSwitch1(Switch1::MultiVacancyPage) && !RebuildParamsFromPage(exportType, offerId))
        return false;
    // The booking data of an export that still runs stay when this one is refused.
    const CBookingOfferData before = m_context.BookingOffer();
    if (!ReadBookingSession(offerId))
        return false;
    m_context.SetTripPageAfterExport(m_bar != nullptr && m_bar->GetPaginarCheck());
    ExportTracker::SetCurrent(
        ExportTracker::Current().origin, COfferFrameTransfer::ScreenCode(m_view->GetLocationUrl()));

    switch (COfferFrameTransfer::ChooseRoute(exportType, m_ownHandling, hasTarget)) {
    case EOfferTransferRoute::None:
        return true;
    case EOfferTransferRoute::FlightForm:
        // Posted, not sent: the form opens from the event loop, after this transfer has returned.
        if (m_context.MainWindow() != nullptr)
            PostMessage(m_context.MainWindow()->GetSafeHwnd(), UM_OPENFLIGHTFORM, 0, 0);
        return true;
    case EOfferTransferRoute::ServiceCenter:
        // The prices come from the booking data, which ReadBookingSession may just have renewed
        // from the page.
        m_offer.prices = m_context.BookingOffer().prices;
        SendMessage(m_commandTarget, UM_SCEXPORT, 0, reinterpret_cast<LPARAM>(&m_offer));
        return true;
    case EOfferTransferRoute::OwnBookingMask:
        SendMessage(m_commandTarget, UM_BOOKINGHANDOVER, 0, reinterpret_cast<LPARAM>(&m_offerParams));
        return true;
    case EOfferTransferRoute::CrsExport: {
        // A refused export (one still runs, a target without channel) was told by the export;
        // the frame stays so that the agent can try again.
        const bool sent = SendMessage(m_commandTarget, UM_CRSEXPORTREQUEST, static_cast<WPARAM>(exportType),
                              reinterpret_cast<LPARAM>(&m_offerParams)) != 0;
        if (!sent)
            m_context.RestoreBookingOffer(before);
        if (sent)
            WaitForTheExport();
        return sent;
    }
    }
    return true;
}

// Outcomes of other targets are passed over by comparing the window handle. The first one for this
// frame's target ends the wait: a delivered export closes the frame, a failed one releases the
// lock taken by OnTransfer.
void CMyFrame::WaitForTheExport()
{
    m_exportWait = CExportOutcomes::Listen([this](HWND bar, bool delivered) {
        if (bar != m_commandTarget)
            return;
        m_exportWait.Reset();
        if (delivered) {
            Close(true);
            return;
        }
        // The export told what went wrong; the offer stays in its frame for another try.
        m_transferring = false;
        EnableTransferButton(m_transferEnabled);
    });
}

// Both arguments are also results: the id the page names and, where the chosen export is not
// allowed for the operator, the fallback type. Without a booking id from the page everything stays
// as it was and the transfer goes on; only values that are not plain stop it.
bool CMyFrame::RebuildParamsFromPage(int& exportType, CString& pageOfferId)
{
    CString bookingId;
    if (!m_view->CallJSStringFunction(kGetBookingIdFunction, CString(), bookingId) || bookingId.IsEmpty())
        return true;
    CString operatorAnswer;
    m_view->CallJSStringFunction(kGetTourOperatorFunction, CString(), operatorAnswer);
    if (!COfferFrameTransfer::IsPlainParamValue(bookingId) || !COfferFrameTransfer::IsPlainParamValue(operatorAnswer)) {
        WriteApplicationLog(L"Offer transfer refused: the page's booking id or tour operator is no plain value");
        TellAgent(IDS_POPUP_INVALID_OFFER);
        return false;
    }
    // The parameters take the operator as the page gave it, such as "TUI-12", while the check of
    // the export type below uses its code, "TUI".
    m_offerParams = COfferFrameTransfer::PageOfferParams(bookingId, operatorAnswer, m_destination);
    pageOfferId = bookingId;
    const CString tourOperator = COfferFrameTransfer::OperatorCode(operatorAnswer);
    int fallback = 0;
    if (!m_context.IrisFallbackExport(exportType, tourOperator, fallback)) {
        CString line;
        line.Format(L"CRS %d für Veranstalter %s nicht erlaubt automaisch auf CRS %d umgestellt", exportType,
            tourOperator.GetString(), fallback);
        WriteApplicationLog(line);
        exportType = fallback;
    }
    return true;
}

// A page that cannot answer does not stop the transfer, which then goes on with the booking data
// already held. An answer that fails the check against the expected offer does, and the agent is
// told.
bool CMyFrame::ReadBookingSession(const CString& expectedOfferId)
{
    CString answer;
    if (!m_view->CallJSStringFunction(kVacancyDataFunction, CString(), answer)) {
        // Hotel-only and holiday-home pages have no booking session.
        if (m_travelType != kHotelOnlyTravelType && m_travelType != kHolidayHomeTravelType && SessionDebugSwitch()) {
            WriteApplicationLog(L"Js function call failed: GETVELMOVACANCYDATA");
            TellAgent(IDS_POPUP_JS_CALL_FAILED);
        }
        return true;
    }
    if (SessionDebugSwitch())
        WriteApplicationLog(L"GETVELMOVACANCYDATA Response: " + answer, false, false);
    CString reason;
    if (!COfferFrameTransfer::CheckVacancyData(answer, expectedOfferId, reason)) {
        WriteApplicationLog(L"Offer transfer refused: " + reason);
        TellAgent(IDS_POPUP_INVALID_OFFER);
        return false;
    }
    m_context.TakeBookingOfferOfPage(answer, m_xmlModus);
    return true;
}

// Unlike OnTransfer this reads no booking session and does not wait for an outcome: once the
// request is accepted the frame closes. Without a command target nothing is sent and the frame
// closes as well.
void CMyFrame::OnIrisPlus()
{
    if (m_transferring)
        return;
    bool handedOver = true;
    if (m_commandTarget != nullptr) {
        if (SessionSwitch1(Switch1::OwnIrisPlus)) {
            SendMessage(m_commandTarget, UM_IRISPLUSPAGE, 0, reinterpret_cast<LPARAM>(&m_offerParams));
        } else {
            ExportTracker::SetCurrent(
                ExportTracker::Current().origin, COfferFrameTransfer::ScreenCode(m_view->GetLocationUrl()));
            // A refused export (another one still runs) was told by the export; the frame stays.
            handedOver = SendMessage(m_commandTarget, UM_CRSEXPORTREQUEST,
                             static_cast<WPARAM>(COfferFrameTransfer::kIrisPlusExport),
                             reinterpret_cast<LPARAM>(&m_offerParams)) != 0;
        }
    }
    if (!handedOver)
        return;
    // Set only after the request was accepted, so a refused one can be tried again; it stops a
    // second press that arrives before the frame has gone.
    m_transferring = true;
    Close(true);
}

void CMyFrame::CollectVacancyOffer()
{
    if (!m_vacancyConfirmed || m_view == nullptr)
        return;
    // Cleared before the page is asked, so one confirmation is collected at most once, even if the
    // call fails.
    m_vacancyConfirmed = false;
    CString answer;
    if (!m_view->CallJSStringFunction(kVacancyDataFunction, CString(), answer))
        return;
    if (SessionDebugSwitch())
        WriteApplicationLog(L"GETVELMOVACANCYDATA Response: " + answer, false, false);
    CString reason;
    if (!COfferFrameTransfer::CheckVacancyData(answer, m_offerId, reason)) {
        WriteApplicationLog(L"Vacancy list: the page's offer was not taken: " + reason);
        return;
    }
    CString raw;
    // The raw answer is optional: a page without it still has its offer listed, with an empty raw
    // text.
    if (!m_view->CallJSStringFunction(kRawVacancyDataFunction, CString(), raw))
        raw.Empty();
    COfferFrameTransfer::ApplyVacancyData(m_offer, answer, raw, m_travelType);
    IMainWindow* main = m_context.MainWindow();
    // Without a main window or a current list there is nowhere to put the offer, and it is
    // dropped.
    const std::shared_ptr<CVakanzData> list = main != nullptr ? main->CurrentVakanzData() : nullptr;
    if (!list)
        return;
    // The grid may have listed the offer when the page reported it; the list keeps one row per
    // offer, so the page's data replace it.
    list->AddOffer(m_offer, ExportTracker::Current().origin);
}
