#pragma once

// The program's main window. This is its first share: the status bar, the window title that
// names the logged-in agent, the hand-over messages of protocol URLs and the messages of the
// update download. The frame receives the program's window messages through its message
// target, whose handle start-up publishes for later starts of the program.

#include <wx/frame.h>

#include <functional>

#include "app/AppNotices.h"
#include "application/MainWindow.h"
#include "net/LoginView.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class CMainFrame : public wxFrame, public IMainWindow
{
public:
    // Panes of the status bar.
    enum StatusPane
    {
        PaneMessage = 0,
        PaneAgent = 1,
        PaneUpdate = 2,
        PaneLanguage = 3,
        PaneCount = 4
    };

    CMainFrame();
    ~CMainFrame() override;

    // The frame as a receiver of the program's window messages.
    HWND GetSafeHwnd() const override { return m_target.GetSafeHwnd(); }

    // Runs once when the frame's window goes away; start-up withdraws the published handle here,
    // so that a later start no longer hands anything to a window that is gone.
    void SetOnWindowDestroyed(std::function<void()> onDestroyed) { m_onDestroyed = std::move(onDestroyed); }

    // Sets the frame up for the agent the application has just logged in (title, status bar,
    // feature list in the log).
    void HandelLogin(const SLoginResult& result) override;

    // Pane 3 names the interface language by its short code.
    void ShowLanguage(const CString& languageKey);

    // "D", "NL", "GB", "F", "PL"; empty for a key without a code (the pane then stays as it is).
    static CString LanguagePaneText(const CString& languageKey);
    // "5.5.9" of "5.5.9.1937": the version as the title shows it.
    static CString ShortVersion(const CString& version);
    // "<application> <short version> - <agency> / <user>".
    static CString TitleForAgent(const CString& version, const CString& agency, const CString& user);
    // "<agency> / <user>".
    static CString AgentText(const CString& agency, const CString& user);

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnVRWebStart(const CString& url, WPARAM sender);
    void OnWebStart(const CString& url, WPARAM sender);
    void OnWebMW(const CString& url, WPARAM sender);
    void OnUpdateStatusText(const CString& text);
    void OnUpdateMessage(const CString& text, int icon);
    void ConnectUpdateDownload();
    void OnWindowDestroy(wxWindowDestroyEvent& event);

    CMessageTarget m_target;
    std::function<void()> m_onDestroyed;
    CNoticeSubscription m_languageNotice;
};
