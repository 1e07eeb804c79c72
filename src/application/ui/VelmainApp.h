#pragma once

// The wx application of velmain. It owns the headless application object (COfferViewApp) and
// lends it the desktop, and it runs the program's life cycle on the wx loop:
//
//   OnInit       start-up in its fixed order: profile, language, switches, single instance,
//                URL directory, connection, main frame, the logs of the start
//   idle pass    while nobody is logged in: the login (automatic or the dialog), and the
//                protocol URL the command line brought; the end after a cancelled login
//   FilterEvent  Escape cancels the running server request, in every window; the key-ups of
//                Down, Escape and Enter step into, hide or take the name-search drop-down
//   OnExit       shut-down
//
// No exception leaves an event handler: the three ways wx calls handlers (window events, the
// queue of posted calls and events, idle handlers) are guarded here, at the loop; an exception
// is written to the application log and the agent sees an error, and the program goes on.
//
// The command line is the program's own (a number or a "velmora:" URL), so wx's command-line
// parser is not used.

#include <wx/app.h>

#include <memory>

#include "common/AppNotices.h"
#include "platform/MessageTarget.h"

#include "application/ui/WxApplicationShell.h"
#include "application/DeskFolderWatcher.h"
#include "tags/ui/HotelGridTagStores.h"
#include "shell/ui/WxMonitorLayout.h"
#include "shell/WebKitCompositing.h"
#include "platform/CString.h"
#include "platform/WinTypes.h"

class CMainFrame;
class CModalDialogWatch;
class CWebsiteDataCleaner;
namespace korvell::balloons {
class COfferInfoBalloon;
}
class COfferViewApp;
class CSingleInstance;
class CWxMessagePump;

class CVelmainApp : public wxApp
{
public:
    CVelmainApp();
    ~CVelmainApp() override;

    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;

    // The guard at the event loop (see above).
    bool OnExceptionInMainLoop() override;
    void ProcessPendingEvents() override;
    bool ProcessIdle() override;
    void OnUnhandledException() override;

    COfferViewApp& Application() { return *m_app; }
    CMainFrame* GetMainFrame() const { return m_frame; }

    // The command line as the program reads it: the arguments after the program name, joined
    // by blanks.
    static CString CommandLineOf(const wxArrayString& arguments);
    // The last of up to five numbers of "DESIGN"/"WINDOWPOS" is the show state the frame saved;
    // 3 opens the frame maximised.
    static bool IsMaximisedPlacement(const CString& windowPos);

private:
    bool InitInstance();
    // The crash reporter takes over the fatal signals before anything else runs.
    void InstallCrashReporter();
    // The reports that crashed runs left: the agent decides for each whether it is kept.
    void OfferCrashReports();
    void LogMonitors() const;
    void ReadStartSwitches();
    bool DecideStart();
    void WireServices();
    // What the start leaves until the login dialog is on screen: the main window, the
    // browser-data cleaner, the system report. Once.
    void CompleteStart(bool showMainWindow);
    // Where later starts hand their URLs over; published before the main window exists.
    void PublishHandOverTarget();
    // The main frame with the windows that belong to it (offer balloon, name-search drop-down);
    // `show`: on screen at once, else after the login.
    void CreateMainWindow(bool show);
    void CreateMainFrame(bool show);
    void ShowMainFrame();
    void LogStartState() const;
    // The browser-data cleaner's first run; the main frame's timer starts the later ones.
    void StartBrowserDataCleaner();

    // Logs each failed profile write and tells the agent of the first.
    void WatchProfileWrites();
    void TellAboutProfileOpening();
    // Tells the agent once per cause that the caches cannot be kept on disk.
    void TellCacheFileFaults();
    // Called while an exception is being handled.
    void ReportUnexpectedException();
    void ShowWarning(UINT stringId);
    // The toolkit's texts and the application's name follow the interface language and the
    // agent's edition.
    void FollowLanguageAndEdition();
    void ApplyLanguageAndEdition();

    void OnIdle(wxIdleEvent& event);
    // Whether an idle pass may open a login or end the program: only from the program's own
    // loop, with no dialog open and no hand-over on its way.
    bool IdlePassMayAct() const;
    void HandOver(UINT message);
    // Passes a hand-over to the main frame and waits until it is handled.
    LRESULT HandOverToFrame(UINT message, WPARAM wParam, LPARAM lParam);
    // True when the agent logged in; false when the login was cancelled.
    bool RunLogin();
    void EndAfterCancelledLogin();
    void ShowWebSplash();
    void OnMainFrameDestroyed();

    std::unique_ptr<COfferViewApp> m_app;
    // The tag stores as the hotels grid draws and changes them.
    std::unique_ptr<CHotelGridTagStores> m_gridTags;
    // Hands the desk application's requests to the main frame; stopped before the application.
    std::unique_ptr<CDeskFolderWatcher> m_deskWatcher;
    CWxApplicationShell m_shell;
    std::unique_ptr<CSingleInstance> m_singleInstance;
    // Delivers the program's posted window messages and timers on this thread.
    std::unique_ptr<CWxMessagePump> m_messagePump;
    CMainFrame* m_frame = nullptr;
    // Takes the hand-overs of later starts and passes them on to the main window.
    std::unique_ptr<CMessageTarget> m_handOverTarget;
    CWxMonitorLayout m_monitorLayout;
    // How the browser views draw, chosen before the toolkit started; logged once the log is open.
    CWebKitCompositing m_webCompositing;
    // Made after the main frame; its window goes with the main frame.
    std::unique_ptr<korvell::balloons::COfferInfoBalloon> m_infoBalloon;
    std::unique_ptr<CWebsiteDataCleaner> m_dataCleaner;
    // The idle passes run inside every dialog's loop: while one is open, or while a hand-over is
    // being handled, the handler that opened it is on the stack, and an idle pass opens no login
    // and ends nothing.
    std::unique_ptr<CModalDialogWatch> m_modalDialogs;
    int m_handOversRunning = 0;
    // A start URL's login was cancelled while nobody is logged in: the next idle pass ends.
    bool m_endAfterCancelledLogin = false;
    // CompleteStart is still to come (it runs while the login dialog waits).
    bool m_startDue = false;
    // An error message for an unexpected exception is on its way or showing: a second one is
    // only logged.
    bool m_unexpectedErrorShown = false;
    CNoticeSubscription m_languageNotice;
    CNoticeSubscription m_agentNotice;
};

wxDECLARE_APP(CVelmainApp);
