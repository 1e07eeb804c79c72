/*
 * Creates the splash frame, shows it, then loads the page; without a web view the frame stays
 * empty and navigation does nothing.
 */
#include "ui/ui/WebSplashWnd.h"

#include <wx/sizer.h>
#include <wx/webview.h>

#include "platform/wx/WxConversions.h"

CWebSplashWnd* CWebSplashWnd::Open(wxWindow* mainWindow, const CString& url, const CString& userAgent)
{
    // The window deletes itself on closing, so the returned pointer dangles after that.
    auto* splash = new CWebSplashWnd(mainWindow, userAgent);
    splash->Show();
    splash->Navigate(url);
    return splash;
}

wxRect CWebSplashWnd::CentredOn(const wxRect& mainWindow)
{
    // A 1200 x 900 window at (100, 50) gives x = 100 + 550 = 650 and y = 50 + 400 = 450.
    return wxRect(mainWindow.GetX() + (mainWindow.GetWidth() - Size) / 2,
        mainWindow.GetY() + (mainWindow.GetHeight() - Size) / 2, Size, Size);
}

CWebSplashWnd::CWebSplashWnd(wxWindow* mainWindow, const CString& userAgent)
    : wxFrame(mainWindow, wxID_ANY, wxS("WebSplash"), wxDefaultPosition, wxDefaultSize,
          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT)
{
    SetName(wxS("CWebSplashWnd"));
    SetSize(CentredOn(mainWindow->GetRect()));
    m_view = wxWebView::New(this, wxID_ANY);
    // Set before Open navigates, so the first request already carries it.
    if (m_view != nullptr)
        m_view->SetUserAgent(ToWx(userAgent));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (m_view != nullptr)
        sizer->Add(m_view, 1, wxEXPAND);
    SetSizer(sizer);
}

void CWebSplashWnd::Navigate(const CString& url)
{
    if (m_view != nullptr)
        m_view->LoadURL(ToWx(url));
}
