/*
 * Builds the main window and turns the messages that reach its message target into log lines,
 * status-bar texts and message boxes. The constructor works in a fixed order: status bar, message
 * target, then the update callbacks that post to the target's handle. Texts from the download are
 * packed into a payload, posted, and unpacked in OnMessage by message number, so sender and
 * receiver must agree on the payload type. When the window is destroyed, the target is closed
 * first and the start-up callback runs after it.
 */
#include "app/ui/MainFrame.h"
#include "app/WindowMessageIds.h"

#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include <utility>

#include "app/AppStrings.h"
#include "application/OfferViewApp.h"
#include "app/ProtocolUrl.h"
#include "app/StartSwitches.h"
#include "net/UpdateDownload.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"

namespace {

// Text and icon travel in one payload because the posted message carries both in its lParam;
// ConnectUpdateDownload packs this type and OnMessage must unpack the same one.
struct SUpdateMessage
{
    CString text;
    EUpdateMessageIcon icon = EUpdateMessageIcon::Default;
};

// In the order of StatusPane. wx reads a negative width as a share of the remaining space: in a
// bar 1000 pixels wide the fixed panes take 260 + 220 + 40 = 520, and the message pane gets
// roughly the other 480.
constexpr int kPaneWidths[CMainFrame::PaneCount] = {-1, 260, 220, 40};

void Log(const CString& text)
{
    COfferViewApp::WriteLog(text, false, false);
}

// ReplaceApplicationName edits its argument in place, so the placeholder goes into a local string
// first.
CString ApplicationName()
{
    CString name(L"%APPLICATIONNAME%");
    ReplaceApplicationName(name);
    return name;
}

// Any value other than HANDOVER_FROM_IDLE_PASS is logged as a second start.
const wchar_t* SenderText(WPARAM sender)
{
    return sender == HANDOVER_FROM_IDLE_PASS ? L"idle pass" : L"second start";
}

// Default yields 0, which adds no icon flag when the caller combines it with wxOK.
long MessageBoxIcon(EUpdateMessageIcon icon)
{
    switch (icon) {
    case EUpdateMessageIcon::Information:
        return wxICON_INFORMATION;
    case EUpdateMessageIcon::Exclamation:
        return wxICON_WARNING;
    case EUpdateMessageIcon::Default:
        break;
    }
    return 0;
}

}  // namespace

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, ToWx(ApplicationName()), wxDefaultPosition, wxSize(1024, 700))
{
    SetName(wxS("CMainFrame"));
    wxStatusBar* statusBar = CreateStatusBar(PaneCount);
    statusBar->SetStatusWidths(PaneCount, kPaneWidths);
    // The handler captures this, so the target must be destroyed before the frame's memory goes;
    // OnWindowDestroy and the destructor both see to that.
    m_target.Create([this](UINT message, WPARAM wParam, LPARAM lParam) { return OnMessage(message, wParam, lParam); });
    Bind(wxEVT_DESTROY, &CMainFrame::OnWindowDestroy, this);
    // Must come after Create, because the callbacks copy the target's handle at this point.
    ConnectUpdateDownload();
    if (COfferViewApp* app = AfxGetApp()) {
        // The language key is read when the notice arrives, not when subscribing, so the pane
        // follows the program state of that moment.
        m_languageNotice = app->Notices().Subscribe(
            EAppNotice::LanguageChanged, [this, app] { ShowLanguage(app->Program().m_strLanguage); });
    }
}

CMainFrame::~CMainFrame()
{
    // A frame deleted without its window being destroyed first (never in the program, but in
    // tests) still must not stay reachable.
    m_target.Destroy();
}

// ---------------------------------------------------------------- login

void CMainFrame::HandelLogin(const SLoginResult& result)
{
    // Web tabs, search bars, booking mask and the start popup belong to the frame's later
    // shares; until they come, the frame shows who is logged in.
    COfferViewApp* app = AfxGetApp();
    // Without an application object there is no agent to show; title and panes keep their
    // contents.
    if (app == nullptr)
        return;
    SetTitle(
        ToWx(TitleForAgent(app->Program().m_strVersion, app->Agent().m_strAgencyName, app->Agent().m_strUserName)));
    SetStatusText(ToWx(AgentText(app->Agent().m_strAgencyName, app->Agent().m_strUserName)), PaneAgent);
    SetStatusText(ToWx(result.customerDesc), PaneMessage);
    Log(CStartSwitches::GetFeatureDescription(app->Switches().m_dwFeatures, app->Agent().m_session.GetFeatures2()));
}

CString CMainFrame::ShortVersion(const CString& version)
{
    // Major, minor and release; the build number stays for the about box.
    int dots = 0;
    for (int i = 0; i < version.GetLength(); ++i) {
        // The count rises only on dots, and the third one ends the text: in "5.5.9.1937" it is at
        // index 5, so Left(5) gives "5.5.9".
        if (version[i] == L'.' && ++dots == 3)
            return version.Left(i);
    }
    // With fewer than three dots there is nothing to cut, so "5.5" or an empty text comes back
    // whole.
    return version;
}

CString CMainFrame::AgentText(const CString& agency, const CString& user)
{
    return agency + L" / " + user;
}

CString CMainFrame::TitleForAgent(const CString& version, const CString& agency, const CString& user)
{
    return ApplicationName() + L" " + ShortVersion(version) + L" - " + AgentText(agency, user);
}

// ---------------------------------------------------------------- language pane

CString CMainFrame::LanguagePaneText(const CString& languageKey)
{
    static constexpr std::pair<const wchar_t*, const wchar_t*> kCodes[] = {
        {L"LANG_GERMAN", L"D"},
        {L"LANG_DUTCH", L"NL"},
        {L"LANG_ENGLISH", L"GB"},
        {L"LANG_FRENCH", L"F"},
        {L"LANG_POLISH", L"PL"},
    };
    for (const auto& [key, code] : kCodes) {
        if (languageKey == key)
            return code;
    }
    return {};
}

void CMainFrame::ShowLanguage(const CString& languageKey)
{
    const CString code = LanguagePaneText(languageKey);
    if (!code.IsEmpty())
        SetStatusText(ToWx(code), PaneLanguage);
}

// ---------------------------------------------------------------- window messages

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The payload type is fixed by the message number alone, so a new message needs a case naming
    // exactly the type its sender packed. For the three hand-over messages wParam says who sent
    // them.
    switch (message) {
    case WM_VRWEBSTART:
        OnVRWebStart(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case WM_WEBSTART:
        OnWebStart(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case WM_WEBMW:
        OnWebMW(CMessagePayload::Get<CString>(lParam), wParam);
        return 0;
    case UM_UPDATE_STATUSTEXT:
        OnUpdateStatusText(CMessagePayload::Get<CString>(lParam));
        return 0;
    case UM_UPDATE_MESSAGE: {
        const auto& update = CMessagePayload::Get<SUpdateMessage>(lParam);
        OnUpdateMessage(update.text, static_cast<int>(update.icon));
        return 0;
    }
    // An unknown number leaves lParam untouched, since its payload type is not known here.
    default:
        return 0;
    }
}

// The web-start and booking-mask handlers come with the frame's protocol share; until then a
// hand-over is recorded, with the credentials a web-start URL carries masked.
void CMainFrame::OnVRWebStart(const CString& url, WPARAM sender)
{
    Log(CString(L"VR-Webstart (") + SenderText(sender) + L"): " + CProtocolUrl::MaskedForLog(url));
}

void CMainFrame::OnWebStart(const CString& url, WPARAM sender)
{
    Log(CString(L"Webstart (") + SenderText(sender) + L"):'" + CProtocolUrl::MaskedForLog(url) + L"'");
}

void CMainFrame::OnWebMW(const CString& url, WPARAM sender)
{
    Log(CString(L"WebMW (") + SenderText(sender) + L"): " + CProtocolUrl::MaskedForLog(url));
}

// ---------------------------------------------------------------- update download

void CMainFrame::ConnectUpdateDownload()
{
    // The download runs on its own thread: its texts travel as posted messages, which are
    // dropped once this frame is gone.
    const HWND frame = GetSafeHwnd();
    // Both callbacks capture the handle by value and not this, so the download thread never
    // touches the frame or its widgets.
    SUpdateUi ui;
    ui.statusText = [frame](const CString& text) {
        PostMessage(frame, UM_UPDATE_STATUSTEXT, 0, CMessagePayload::Of(text));
    };
    ui.message = [frame](const CString& text, EUpdateMessageIcon icon) {
        PostMessage(frame, UM_UPDATE_MESSAGE, 0, CMessagePayload::Of(SUpdateMessage{text, icon}));
    };
    SetUpdateDownloadUi(std::move(ui));
}

void CMainFrame::OnUpdateStatusText(const CString& text)
{
    SetStatusText(ToWx(text), PaneUpdate);
}

void CMainFrame::OnUpdateMessage(const CString& text, int icon)
{
    // The icon arrives as an int and is cast back to the enum that OnMessage converted it from.
    // The frame is the parent, so the box is modal to it.
    wxMessageBox(
        ToWx(text), ToWx(ApplicationName()), wxOK | MessageBoxIcon(static_cast<EUpdateMessageIcon>(icon)), this);
}

// ---------------------------------------------------------------- destruction

void CMainFrame::OnWindowDestroy(wxWindowDestroyEvent& event)
{
    // Skipped before the early return as well, so that wx's own handling of the event goes on in
    // either case.
    event.Skip();
    // Destroy events of child windows propagate up to the frame. Without this test, the end of a
    // child such as the status bar would close the message target while the frame is still in use.
    if (event.GetEventObject() != this)
        return;
    m_target.Destroy();
    if (m_onDestroyed) {
        // Moved out and cleared before the call, so the callback runs at most once even if the
        // handler is entered again. The explicit nullptr is needed because a moved-from
        // std::function is not guaranteed to be empty.
        auto onDestroyed = std::move(m_onDestroyed);
        m_onDestroyed = nullptr;
        onDestroyed();
    }
}
