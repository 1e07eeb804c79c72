/*
 * Waits on a worker thread for changes in a drop folder, lets the writer finish, then reads one
 * request file, delivers its text and deletes it. Start opens the inotify descriptor and hands it
 * to the thread, which closes it when its loop ends. The loop ends on the caller's stop event, on
 * m_quit from the destructor, or on an error. Target window and message shell are atomics, as
 * other threads may set them while the worker reads them.
 */
#include "application/DeskFolderWatcher.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "common/AppStrings.h"
#include "common/ApplicationLog.h"
#include "common/ApplicationShell.h"
#include "application/ApplicationStringIds.h"
#include "common/WindowMessageIds.h"
#include "platform/MessagePayload.h"
#include "platform/WindowMessages.h"
#include "platform/CodePage.h"
#include "platform/Event.h"
#include "platform/KnownFolders.h"

namespace {

// The writer finishes its file within this time after the change that announced it.
constexpr auto kSettleTime = std::chrono::milliseconds(500);

}  // namespace

CDeskFolderWatcher::CDeskFolderWatcher(std::filesystem::path folder)
    : m_folder(std::move(folder))
    , m_deliver([this](const CString& request) {
        // Read once, so the null test and the post use the same window even if SetTarget runs in
        // between.
        const HWND target = m_target;
        return target != nullptr &&
            PostMessage(target, UM_EXTERNALSEARCHREQUEST, 0, CMessagePayload::Of(request)) != FALSE;
    })
{ }

CDeskFolderWatcher::CDeskFolderWatcher(std::filesystem::path folder, Deliver deliver)
    : m_folder(std::move(folder))
    , m_deliver(std::move(deliver))
{ }

CDeskFolderWatcher::~CDeskFolderWatcher()
{
    // Wakes the worker out of either poll; the join then keeps m_quit, m_deliver and the folder
    // path alive until it has ended.
    m_quit.SetEvent();
    if (m_thread.joinable())
        m_thread.join();
}

std::filesystem::path CDeskFolderWatcher::DefaultFolder()
{
    return KnownFolders::ProgramFolder() / "spectrane";
}

void CDeskFolderWatcher::Start(CEvent& stopEvent)
{
    if (m_running)
        return;
    const int notify = inotify_init1(IN_CLOEXEC);
    if (notify < 0)
        return;
    if (inotify_add_watch(notify, m_folder.c_str(), IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO | IN_ATTRIB) < 0) {
        // No drop folder: no desk application to listen to.
        close(notify);
        return;
    }
    // A worker that ended by itself is still joinable, and assigning to a joinable std::thread
    // terminates the program.
    if (m_thread.joinable())
        m_thread.join();
    // Set before the thread exists, because a worker that ends at once sets it to false and must
    // not be overwritten.
    m_running = true;
    // The event is captured by reference, so it must outlive the worker.
    m_thread = std::thread([this, &stopEvent, notify] { WatchSpectraneFolder(stopEvent, notify); });
}

void CDeskFolderWatcher::WatchSpectraneFolder(CEvent& stopEvent, int notify)
{
    for (;;) {
        pollfd waits[] = {{notify, POLLIN, 0}, {stopEvent.WaitHandle(), POLLIN, 0}, {m_quit.WaitHandle(), POLLIN, 0}};
        // A stop or quit signal wins over a folder change that arrives with it.
        if (poll(waits, 3, -1) < 0 || (waits[1].revents & POLLIN) || (waits[2].revents & POLLIN) ||
            !(waits[0].revents & POLLIN))
            break;
        char events[4096];
        // The events only serve as a wake-up and are not examined; reading them keeps the next
        // poll from returning at once for the same change.
        if (read(notify, events, sizeof(events)) < 0)
            break;
        pollfd stops[] = {{stopEvent.WaitHandle(), POLLIN, 0}, {m_quit.WaitHandle(), POLLIN, 0}};
        // Only a timeout (0) goes on to the file. A stop during the settle time, or an error,
        // leaves the request file in the folder.
        if (poll(stops, 2, static_cast<int>(kSettleTime.count())) != 0)
            break;
        HandleRequestFile();
    }
    close(notify);
    m_running = false;
}

bool CDeskFolderWatcher::ReadRequest(const std::filesystem::path& file, CString& text)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    text.Empty();
    while (std::getline(in, line)) {
        // Files with Windows line ends lose the "\r": "IFF=1\r\nPORT=652" becomes
        // "IFF=1\nPORT=652\n".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        text += CString(LocalTextToWide(line)) + L"\n";
    }
    return true;
}

bool CDeskFolderWatcher::HandleRequestFile()
{
    for (const char* name : {"Angebot.txt", "Link.txt"}) {
        const std::filesystem::path file = m_folder / name;
        CString request;
        if (!ReadRequest(file, request))
            continue;
        // An empty file is not delivered and raises no message, but is deleted like the others.
        if (!request.IsEmpty() && !m_deliver(request)) {
            const CString message = LoadAppText(IDS_DESK_REQUEST_NO_MAIN_WINDOW);
            WriteApplicationLog(message, false, false);
            if (IApplicationShell* shell = m_shell)
                shell->ShowMessage(message, 0);
        }
        // The error_code overload reports a failed delete without throwing; an exception leaving
        // the worker thread would end the program.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return true;
    }
    return false;
}
