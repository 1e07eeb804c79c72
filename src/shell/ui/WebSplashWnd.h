#pragma once

// The web splash: a small tool window over the middle of the main window that shows the page
// the login answer named (already checked to lie on one of the program's own servers). While
// it is open the main window is disabled. Its page controls it through window.external:
// SetRequiredSize(width, height), SetTitle(text), CloseWindow(). Closing it in any way (the
// page, the page closing itself, the window's close box) enables the main window again. It
// deletes itself when its window is closed.

#include <wx/frame.h>

#include "platform/CString.h"
#include "shell/ui/KLHtmlView.h"

class CWebView;

class CWebSplashWnd : public wxFrame, public IExternalDispatch
{
public:
    static constexpr int Size = 100;

    // Opens the splash over `mainWindow` and navigates it.
    static CWebSplashWnd* Open(wxWindow* mainWindow, const CString& url);

    // The splash's rectangle: Size x Size, centred on the main window's rectangle (the
    // divisions round towards zero).
    static wxRect CentredOn(const wxRect& mainWindow);
    // A window of `size` centred on the main window's rectangle in the same way.
    static wxRect CentredOn(const wxRect& mainWindow, const wxSize& size);

    void Navigate(const CString& url);
    CWebView* GetView() const { return m_view; }

    // The client area becomes width x height, the window centred on the main window.
    void SetRequiredSize(unsigned width, unsigned height);

    bool InvokeExternal(const std::string& method, const Json::Value& args, Json::Value& result) override;

private:
    explicit CWebSplashWnd(wxWindow* mainWindow);
    ~CWebSplashWnd() override;

    wxWindow* m_mainWindow = nullptr;
    CWebView* m_view = nullptr;
};
