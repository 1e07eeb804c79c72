#pragma once

// What the application object needs of the desktop: message boxes, the clipboard, the default
// browser and the screen. The wx application installs its implementation at start-up
// (COfferViewApp::SetShell); until then, and in headless tests, the application object works
// without one: nothing is shown, the clipboard and the browser report failure, and the screen
// counts as 1280 pixels wide.

#include <functional>

#include "platform/CString.h"
#include "platform/WinTypes.h"

// What the desktop is asked to open: a URL or document with the desktop's handler for it
// (no parameters), or the program `file` started with `parameters` (split like a Windows
// command line into an argument vector). `folder`, when not empty, is the working folder.
struct SDesktopOpen
{
    CString file;
    CString parameters;
    CString folder;
};

// How an open that failed ended, as the desktop saw it.
struct SDesktopOpenFailure
{
    enum class EKind
    {
        NotStarted,  // the process could not be started; `value` is the errno
        Exited,      // it ended with the exit code `value` (xdg-open's codes for a document)
        Signalled,   // it was ended by the signal `value`
    };
    EKind kind = EKind::NotStarted;
    int value = 0;
    // The file was started as a program (with parameters) rather than handed to xdg-open.
    bool asProgram = false;
};

class IApplicationShell
{
public:
    using OpenFailureHandler = std::function<void(const SDesktopOpenFailure&)>;

    virtual ~IApplicationShell() = default;

    virtual void ShowMessage(const CString& text, UINT type) = 0;
    // A note that needs no answer (what an action achieved) in the status bar of the program's
    // window; the default, without such a window, shows nothing.
    virtual void ShowStatusText(const CString& /*text*/) { }
    // Puts the text on the clipboard as Unicode text; false when the clipboard cannot be had.
    virtual bool SetClipboardText(const CString& text, HWND owner) = 0;
    // Opens the URL in the default browser (an argument vector, never a shell command line).
    virtual bool OpenUrl(const CString& url) = 0;
    virtual int PrimaryScreenWidth() const = 0;

    // Opens `what` without telling the agent anything; returns at once. `onFailure` runs on the
    // UI thread when the open fails, at once or when the opener ends with an error later. The
    // default hands a plain document to OpenUrl and cannot start programs.
    virtual void OpenWithDesktop(const SDesktopOpen& what, OpenFailureHandler onFailure)
    {
        if (what.parameters.IsEmpty() && OpenUrl(what.file))
            return;
        if (onFailure)
            onFailure(SDesktopOpenFailure{SDesktopOpenFailure::EKind::NotStarted, 0, !what.parameters.IsEmpty()});
    }
};
