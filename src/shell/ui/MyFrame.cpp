#include "shell/ui/MyFrame.h"

#include <wx/display.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include <string>

#include "common/IniReaders.h"
#include "common/WindowMessageIds.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "shell/MonitorLayout.h"
#include "shell/ui/WxPopupPlacement.h"

namespace {

// The page function that names the offer's tour operator ("TUI-12" → "TUI").
constexpr int kGetTourOperatorFunction = 3;
constexpr int kBookingContext = 2;
constexpr int kMapContext = 1;

CString ArgumentText(const Json::Value& args, Json::ArrayIndex index)
{
    if (!args.isArray() || args.size() <= index || !args[index].isString())
        return {};
    return CString(Utf8ToWide(args[index].asString()).c_str());
}

long long ArgumentNumber(const Json::Value& args, Json::ArrayIndex index)
{
    if (!args.isArray() || args.size() <= index || !args[index].isNumeric())
        return 0;
    return static_cast<long long>(args[index].asDouble());
}

bool ParsePageJson(const CString& text, Json::Value& value)
{
    std::string errors;
    return ParseJsonText(WideToUtf8(text.Std()), value, errors);
}

CString MemberText(const Json::Value& object, const char* name)
{
    const Json::Value& member = object[name];
    return member.isString() ? CString(Utf8ToWide(member.asString()).c_str()) : CString();
}

}  // namespace

CMyFrame::CMyFrame(
    int kind, HWND commandTarget, const wxString& title, const wxRect& rect, wxWindow* parent, long style)
    : wxFrame(parent, wxID_ANY, title, rect.GetPosition(), rect.GetSize(), style)
    , m_kind(kind)
    , m_commandTarget(commandTarget)
{
    SetName(wxS("KLHTMLVIEW"));
    m_target.Create(
        [this](UINT message, WPARAM wParam, LPARAM lParam) { return OnViewMessage(message, wParam, lParam); });
    // The view reports to the frame, which adds its command context.
    m_view = new CKLHtmlView(this, wxID_ANY, m_target.GetSafeHwnd());
    m_view->SetSilent(true);
    m_view->SetExternalDispatch(this);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    Bind(wxEVT_CHAR_HOOK, &CMyFrame::OnCharHook, this);
}

CMyFrame::~CMyFrame()
{
    m_target.Destroy();
    if (m_owner != nullptr && *m_owner == this)
        *m_owner = nullptr;
}

bool CMyFrame::Destroy()
{
    if (m_placement != nullptr && !IsIconized())
        RememberPlacement(*m_placement, this);
    m_target.Destroy();
    return wxFrame::Destroy();
}

void CMyFrame::SetOwnerReference(CMyFrame** owner)
{
    if (m_owner != nullptr && m_owner != owner && *m_owner == this)
        *m_owner = nullptr;
    m_owner = owner;
}

// ---------------------------------------------------------------- navigation

int CMyFrame::ClassifyXmlModus(const CString& url)
{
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

void CMyFrame::Navigate(const CString& url, const CString& headers)
{
    std::string body;
    for (int i = 0; i < m_postData.GetLength(); ++i)
        body += static_cast<char>(m_postData[i] & 0xFF);
    m_xmlModus = ClassifyXmlModus(url);
    if (!body.empty())
        m_view->Navigate2Post(url, body, headers + L"Content-Type: application/x-www-form-urlencoded\n");
    else
        m_view->Navigate(url, headers);
    m_postData.Empty();
}

void CMyFrame::OpenOffer(const CString& url, const CString& offerId)
{
    m_vacancyConfirmed = false;
    m_scheduledFlight = false;
    m_offerId = offerId;
    Navigate(url);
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
    if (m_placement != nullptr && !IsIconized())
        RememberPlacement(*m_placement, this);
    m_placement = placement;
    if (placement != nullptr)
        ApplyPlacement(*placement, this);
}

void CMyFrame::ResizeToContent(int width, int height)
{
    if (width < 1 || height < 1)
        return;
    const int screenHeight = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y);
    const int limit = screenHeight * 85 / 100;
    if (height > limit) {
        height = limit;
        width += wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    }
    const wxSize frame = GetSize();
    const wxSize client = GetClientSize();
    width += frame.x - client.x + 5;
    height += frame.y - client.y + 5;
    if (m_placement != nullptr) {
        m_placement->SetWidth(width);
        m_placement->SetHeight(height);
        ApplyPlacement(*m_placement, this);
        return;
    }
    const wxPoint topLeft = GetPosition();
    const RECT wanted{topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
    const RECT area = GetMonitorLayout().NearestToRect(wanted).area;
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    SetSize(left, top, width, height);
}

CString CMyFrame::OfferDestinationOf(const CString& params)
{
    int start = 0;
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

void CMyFrame::SetOfferContext(const CString& tourOperator, const CString& second, int travelType)
{
    m_tourOperator = tourOperator;
    m_secondText = second;
    m_travelType = travelType;
}

void CMyFrame::EnableTransferButton(BOOL enable)
{
    m_transferEnabled = enable;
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

LRESULT CMyFrame::OnTitleCommand(LPARAM lParam)
{
    if (m_commandContext == kBookingContext) {
        CString answer;
        if (m_view->CallJSStringFunction(kGetTourOperatorFunction, CString(), answer) && !answer.IsEmpty()) {
            const int dash = answer.Find(L'-');
            m_tourOperator = dash >= 0 ? answer.Left(dash) : answer;
        }
    }
    if (lParam == 0)
        return 1;
    if (m_commandTarget == nullptr)
        return 0;
    const LRESULT result = SendMessage(m_commandTarget, UM_TITLECOMMAND, static_cast<WPARAM>(m_commandContext), lParam);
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
    if (width <= 200 || height <= 200)
        return false;
    ResizeToContent(width, height);
    return true;
}

bool CMyFrame::PrayOfferType(const CString& text)
{
    ShowPrayerDebug(L"Der VelmoGott erhört PrayOfferType:", text);
    // A scheduled flight: the transfer goes to the flight booking form (the frame's transfer
    // choice comes with its bar).
    if (text == L"27")
        m_scheduledFlight = true;
    return true;
}

bool CMyFrame::PrayerSetXMLVakanzfenster(int value)
{
    CString number;
    number.Format(L"%d", value);
    ShowPrayerDebug(L"Der VelmoGott erhört PraySetXMLVakanzfenster:", number);
    if (value == 1)
        EnableTransferButton(FALSE);
    return true;
}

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
    const bool available = status["status"].isString() && (code == L"0" || code == L"9");
    m_vacancyConfirmed = available;
    if (available || !m_scheduledFlight)
        EnableTransferButton(TRUE);
    if (status["touroperator"].isString())
        m_tourOperator = MemberText(status, "touroperator");

    CString mode = MemberText(status, "xmlModus");
    mode.MakeUpper();
    const bool flight = mode == L"SE3FLIGHT";
    const bool family = mode == L"SE3FAMILY";
    if (m_commandTarget == nullptr)
        return true;
    if (flight || family) {
        SendMessage(m_commandTarget, UM_AVAILABILITYCHECKED, flight ? kFlightCheck : kFamilyCheck,
            reinterpret_cast<LPARAM>(&text));
    } else if (changed) {
        SendMessage(m_commandTarget, UM_OFFERSTATUS, 0, reinterpret_cast<LPARAM>(&status));
    }
    return true;
}
