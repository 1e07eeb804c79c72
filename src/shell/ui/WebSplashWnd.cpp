/*
 * Shows a web page in a small frame and lets that page size, title and close it. Open creates the
 * frame, which disables the main window, and then navigates; the page's calls come back through
 * InvokeExternal. The destructor enables the main window again.
 */
#include "shell/ui/WebSplashWnd.h"

#include <wx/sizer.h>

#include <algorithm>

#include "platform/CodePage.h"
#include "platform/wx/WxConversions.h"
#include "shell/ui/WebView.h"

namespace {

// An unsigned 16-bit argument of the page; anything else counts as 0.
unsigned Word(const Json::Value& args, Json::ArrayIndex index)
{
    if (!args.isArray() || index >= args.size() || !args[index].isNumeric())
        return 0;
    // Clamping comes first because casting a double outside the range of unsigned is undefined. So
    // -5 gives 0, 12.9 gives 12 and 70000 gives 65535.
    return static_cast<unsigned>(std::clamp(args[index].asDouble(), 0.0, 65535.0));
}

}  // namespace

CWebSplashWnd* CWebSplashWnd::Open(wxWindow* mainWindow, const CString& url)
{
    auto* splash = new CWebSplashWnd(mainWindow);
    splash->Show();
    splash->Navigate(url);
    return splash;
}

wxRect CWebSplashWnd::CentredOn(const wxRect& mainWindow)
{
    return CentredOn(mainWindow, wxSize(Size, Size));
}

wxRect CWebSplashWnd::CentredOn(const wxRect& mainWindow, const wxSize& size)
{
    // A 100 x 100 window over an 800 x 600 one at (100, 50) lands at (450, 300).
    return wxRect(mainWindow.GetX() + (mainWindow.GetWidth() - size.GetWidth()) / 2,
        mainWindow.GetY() + (mainWindow.GetHeight() - size.GetHeight()) / 2, size.GetWidth(), size.GetHeight());
}

CWebSplashWnd::CWebSplashWnd(wxWindow* mainWindow)
    : wxFrame(mainWindow, wxID_ANY, wxS("WebSplash"), wxDefaultPosition, wxDefaultSize,
          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT)
    , m_mainWindow(mainWindow)
{
    SetName(wxS("CWebSplashWnd"));
    SetSize(CentredOn(mainWindow->GetRect()));
    m_view = new CWebView(this, wxID_ANY, this);
    m_view->SetCloseHandler([this] { Close(); });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
    // The main window is in modal state while the splash is open.
    m_mainWindow->Disable();
}

CWebSplashWnd::~CWebSplashWnd()
{
    // When the main window itself is being destroyed, it takes this child along and must not be
    // enabled any more.
    if (!m_mainWindow->IsBeingDeleted())
        m_mainWindow->Enable();
}

void CWebSplashWnd::Navigate(const CString& url)
{
    m_view->Navigate(url);
}

void CWebSplashWnd::SetRequiredSize(unsigned width, unsigned height)
{
    // The border and caption take up this difference, so adding it makes the client area, not the
    // whole window, the requested size.
    const wxSize frame = GetSize() - GetClientSize();
    const wxSize size(static_cast<int>(width) + frame.GetWidth(), static_cast<int>(height) + frame.GetHeight());
    SetSize(CentredOn(m_mainWindow->GetRect(), size));
    Layout();
    Refresh();
    Update();
}

bool CWebSplashWnd::InvokeExternal(const std::string& method, const Json::Value& args, Json::Value&)
{
    if (method == "SetRequiredSize") {
        SetRequiredSize(Word(args, 0), Word(args, 1));
    } else if (method == "SetTitle") {
        const bool hasText = args.isArray() && !args.empty() && args[0].isString();
        SetTitle(hasText ? ToWx(CString(Utf8ToWide(args[0].asString()).c_str())) : wxString());
    } else if (method == "CloseWindow") {
        // Put off until the event loop runs again, so this call can return to the page before its
        // window closes.
        CallAfter([this] { Close(); });
    } else {
        return false;
    }
    return true;
}
