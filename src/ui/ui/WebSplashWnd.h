#pragma once

// The web splash: a small tool window over the middle of the main window that shows the page
// the login answer named (already checked to lie on one of the program's own servers). It
// deletes itself when its window is closed.

#include <wx/frame.h>

#include "platform/CString.h"

class CWebSplashWnd : public wxFrame
{
public:
    static constexpr int Size = 100;

    // Opens the splash over `mainWindow` and navigates it with the program's User-Agent.
    static CWebSplashWnd* Open(wxWindow* mainWindow, const CString& url, const CString& userAgent);

    // The splash's rectangle: Size x Size, centred on the main window's rectangle (the
    // divisions round towards zero).
    static wxRect CentredOn(const wxRect& mainWindow);

    void Navigate(const CString& url);

private:
    CWebSplashWnd(wxWindow* mainWindow, const CString& userAgent);

    class wxWebView* m_view = nullptr;
};
