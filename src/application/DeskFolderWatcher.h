#pragma once

// The drop folder of the desk application ("spectrane" beside the program): when a request file
// arrives ("Angebot.txt" first, else "Link.txt"), its lines become one text, each line ending in
// "\n", which goes to the main window as UM_EXTERNALSEARCHREQUEST; the file is then deleted. A
// worker thread waits for changes of the folder (inotify) and for the stop event; a missing
// folder means no watcher. The text is posted, so the main window handles it on the UI thread.
// A request that finds no main window is deleted all the same; the log and the agent are told.
// The destructor stops the thread and joins it before anything it uses goes.

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include "application/LoginFollowUps.h"
#include "platform/CString.h"
#include "platform/Event.h"
#include "platform/WinTypes.h"

class IApplicationShell;

class CDeskFolderWatcher : public IDeskFolderWatcher
{
public:
    // Receives the request text on the watcher's thread; false when there is no main window
    // to take it (the file is deleted all the same).
    using Deliver = std::function<bool(const CString& request)>;

    // Posts each request to the window SetTarget names.
    explicit CDeskFolderWatcher(std::filesystem::path folder);
    CDeskFolderWatcher(std::filesystem::path folder, Deliver deliver);
    ~CDeskFolderWatcher() override;
    CDeskFolderWatcher(const CDeskFolderWatcher&) = delete;
    CDeskFolderWatcher& operator=(const CDeskFolderWatcher&) = delete;

    // "spectrane" in the program's folder.
    static std::filesystem::path DefaultFolder();

    // The main window; a post to a window that has gone is dropped.
    void SetTarget(HWND window) { m_target = window; }
    // Tells the agent of a request without a main window (from the watcher's thread: the shell
    // shows it on the UI thread). May stay unset.
    void SetMessageShell(IApplicationShell* shell) { m_shell = shell; }

    bool IsRunning() const override { return m_running; }
    // Starts the thread unless one runs; returns at once.
    void Start(CEvent& stopEvent) override;

    // One pass: handles "Angebot.txt", else "Link.txt"; false when neither could be read.
    bool HandleRequestFile();

private:
    void WatchSpectraneFolder(CEvent& stopEvent, int notify);
    static bool ReadRequest(const std::filesystem::path& file, CString& text);

    std::filesystem::path m_folder;
    Deliver m_deliver;
    std::atomic<HWND> m_target{nullptr};
    std::atomic<IApplicationShell*> m_shell{nullptr};
    CEvent m_quit;  // set by the destructor
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};
