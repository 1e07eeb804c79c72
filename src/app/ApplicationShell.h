#pragma once

// What the application object needs of the desktop: message boxes, the clipboard, the default
// browser and the screen. The wx application installs its implementation at start-up
// (COfferViewApp::SetShell); until then, and in headless tests, the application object works
// without one: nothing is shown, the clipboard and the browser report failure, and the screen
// counts as 1280 pixels wide.

#include "platform/CString.h"
#include "platform/WinTypes.h"

class IApplicationShell
{
public:
    virtual ~IApplicationShell() = default;

    virtual void ShowMessage(const CString& text, UINT type) = 0;
    // Puts the text on the clipboard as Unicode text; false when the clipboard cannot be had.
    virtual bool SetClipboardText(const CString& text, HWND owner) = 0;
    // Opens the URL in the default browser (an argument vector, never a shell command line).
    virtual bool OpenUrl(const CString& url) = 0;
    virtual int PrimaryScreenWidth() const = 0;
};
