#pragma once

// The desktop as the headless application object sees it (IApplicationShell), on wx: message
// boxes, the clipboard, the default browser and the primary screen. Calls come from the UI
// thread; a message asked for on another thread is shown on the UI thread later, since no
// worker may touch a window.

#include <memory>
#include <optional>

#include <sys/types.h>

#include "common/ApplicationShell.h"
#include "platform/MessageTarget.h"

class CWxApplicationShell : public IApplicationShell
{
public:
    // The icon bits of a Windows message-box type.
    static constexpr UINT IconError = 0x10;
    static constexpr UINT IconQuestion = 0x20;
    static constexpr UINT IconWarning = 0x30;
    static constexpr UINT IconInformation = 0x40;

    // The text shown when the browser could not open a page; "%s" is the page.

    CWxApplicationShell();
    ~CWxApplicationShell() override;
    CWxApplicationShell(const CWxApplicationShell&) = delete;
    CWxApplicationShell& operator=(const CWxApplicationShell&) = delete;

    void ShowMessage(const CString& text, UINT type) override;
    // The first field of the status bar of the program's window (else of the first shown
    // top-level frame that has one).
    void ShowStatusText(const CString& text) override;
    bool SetClipboardText(const CString& text, HWND owner) override;
    // Starts xdg-open with the URL and returns at once: false when it cannot be started. A
    // launch that fails, at once or when xdg-open ends with an error, is written to the
    // application log and shown to the agent, since a link that silently does nothing leaves
    // them guessing.
    bool OpenUrl(const CString& url) override;
    int PrimaryScreenWidth() const override;
    // A document through xdg-open, or the program `file` with its parameters as its argument
    // vector, in `folder` when one is given. Nothing is shown: the failure goes to `onFailure`
    // (a folder that is no folder, a start that fails, an xdg-open that ends with an error; a
    // program that started has been opened, whatever its exit code).
    void OpenWithDesktop(const SDesktopOpen& what, OpenFailureHandler onFailure) override;

    // wxMessageBox style flags for the icon part of a message-box type.
    static long IconStyleOf(UINT type);
    // The URL as the log and the message show it: without query and fragment, where session
    // values and names may travel.
    static CString UrlWithoutQuery(const CString& url);

private:
    class CLaunchWatcher;

    void Watch(pid_t child, const CString& url, OpenFailureHandler onFailure, bool asProgram, int output);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // `errorNumber`: the system error that stopped the start, when there is one.
    void ReportFailedLaunch(const CString& url, const CString& cause, std::optional<int> errorNumber);

    // Receives the failures the watcher finds; declared before it, so it outlives the watcher.
    CMessageTarget m_target;
    std::unique_ptr<CLaunchWatcher> m_watcher;
};
