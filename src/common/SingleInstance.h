#pragma once

// One velmain per user (per home), and the hand-over of protocol URLs to it.
//
// Three files stand for the instance mutex and the shared main-window handle:
//   <maker folder>/velmora-instance.lock     held with flock by the first instance for as long as
//                                            it runs; the kernel releases it when the process
//                                            ends, however it ends, so a crashed instance never
//                                            blocks the next start
//   <runtime folder>/velmora-<home>.sock     the hand-over socket of the instance whose main frame
//                                            is published; <home> is a hash of the lock's folder,
//                                            so homes that share a runtime folder keep apart
//   <maker folder>/velmora-instance.address  the path of that socket, written when the frame is
//                                            published; a file left by a crashed instance names a
//                                            socket that answers nobody
// The lock lies in the home's data (maker folder, $XDG_DATA_HOME/Korvell/), not in the session's
// runtime folder ($XDG_RUNTIME_DIR): two starts in one home share its caches and its log whatever
// runtime folder each was given (a second login session, a terminal with another
// XDG_RUNTIME_DIR), so they must see the same lock. The socket stays in the runtime folder (a
// socket's path is limited to 107 bytes, a home's data path is not), and a start of another
// runtime folder finds it through the address file; a start without one tries the socket its own
// runtime folder would hold.
//
// Start-up (COfferViewApp::InitInstance) calls DecideStart with the command line; when it says
// to go on, it creates the URL directory with the development set when `development` is set,
// and, once the main frame exists, PublishMainWindow. The frame's destroy handler calls
// WithdrawMainWindow.
//
// Command line: a decimal number other than 0 (read like "%d") starts a development instance:
// development server set, no lock taken, so it runs beside another instance. A "velmora:" URL
// is handed to a running instance that has published its frame (message WM_USER+13, or
// WM_USER+16 for ":mwxml=", see common/ProtocolUrl.h), which then comes to the front; without one
// this start runs and keeps the URL for its first idle pass. A plain start while an instance
// with a published frame runs only brings that one to the front.
//
// Hand-overs arrive in the running instance as posted messages to the published main window,
// with the URL as an owned CString payload (lParam) and wParam 0; the activation callback runs
// on the UI thread right after.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/HandOverClient.h"
#include "platform/CString.h"
#include "platform/MessageTarget.h"
#include "platform/WinTypes.h"

class CHandOverServer;

struct SStartDecision
{
    // False: this start has handed its URL over or brought the running instance to the front,
    // and ends quietly.
    bool proceed = true;
    // A development instance (switch bit 0x200000): development server set, second instance allowed.
    bool development = false;
    // The protocol URL this instance keeps for its first idle pass.
    CString pendingUrl;
    // Another instance held the instance lock at this start.
    bool anotherInstanceRunning = false;
};

class CSingleInstance
{
public:
    static constexpr const char* LockFileName = "velmora-instance.lock";
    static constexpr const char* AddressFileName = "velmora-instance.address";
    // The switch bit of a development start (COfferViewApp::m_dwSwitches).
    static constexpr DWORD DevelopmentSwitch = 0x200000;

    // The lock in the home's maker folder (KnownFolders::MakerFolder), the socket in the session's
    // runtime folder (KnownFolders::RuntimeFolder).
    CSingleInstance();
    CSingleInstance(std::filesystem::path lockFolder, std::filesystem::path runtimeFolder,
        CHandOverClient::STimings timings = CHandOverClient::STimings());
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // The single-instance steps of the start-up; see the header comment. Call it once.
    SStartDecision DecideStart(const CString& commandLine);

    // UI thread, once the main frame exists: from now on hand-overs of later starts are posted to
    // `mainWindow`, and `activate` (restore and raise the frame) runs on the UI thread after each.
    // False when the socket cannot be made; the program then runs without receiving hand-overs.
    bool PublishMainWindow(HWND mainWindow, std::function<void()> activate);
    // UI thread, when the published frame goes away.
    void WithdrawMainWindow();

    bool HoldsInstanceLock() const { return m_lockFd >= 0; }
    std::filesystem::path LockPath() const { return m_lockFolder / LockFileName; }
    std::filesystem::path AddressPath() const { return m_lockFolder / AddressFileName; }
    // The socket this instance publishes: in its runtime folder, named after the lock's folder.
    std::filesystem::path SocketPath() const;

    // The number of a command line as "%d" reads it: optional blanks, sign and digits; 0 when
    // there are none.
    static int ReadNumber(const CString& commandLine);

private:
    bool TakeInstanceLock();
    CHandOverClient::EResult HandOver(UINT message, const CString& text) const;
    // The sockets a hand-over tries, in order: the published one, then this start's own.
    std::vector<std::filesystem::path> HandOverSockets() const;
    std::optional<std::filesystem::path> PublishedSocket() const;
    void WriteAddressFile() const;
    SStartDecision HandOverUrl(SStartDecision decision, const CString& url) const;
    bool Deliver(UINT message, const CString& text);
    LRESULT OnActivateMessage(UINT message);

    std::filesystem::path m_lockFolder;
    std::filesystem::path m_runtimeFolder;
    CHandOverClient::STimings m_timings;
    int m_lockFd = -1;
    HWND m_mainWindow = nullptr;
    std::function<void()> m_activate;
    CMessageTarget m_activationTarget;
    std::unique_ptr<CHandOverServer> m_server;
};
