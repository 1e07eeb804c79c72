// The desk application's drop folder: request files become one text for the main window and
// disappear; the watcher ends with its stop event.
#include "application/DeskFolderWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "common/AppStrings.h"
#include "platform/Event.h"
#include "support/RecordingShell.h"
#include "support/TempHome.h"
#include "support/Patience.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class DeskFolderWatcherTest : public ::testing::Test
{
protected:
    // The folder has to exist before a watcher starts, as the last test shows. The language is
    // fixed because one test compares a German message word for word.
    void SetUp() override
    {
        fs::create_directories(m_folder);
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }

    void Write(const char* name, const std::string& bytes)
    {
        // Written aside and moved in, as a writer that is done with its file.
        const fs::path part = m_home.Root() / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // complete before the rename. Binary mode keeps the "\r\n" of the test data as written.
        std::ofstream(part, std::ios::binary) << bytes;
        fs::rename(part, m_folder / name);
    }

    // Returns at once when enough requests are already there, and false once the patience has run
    // out. A test can therefore also use it to show that nothing arrives.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds patience = 5s)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, patience, [&] { return m_requests.size() >= count; });
    }

    // Runs on the watcher's side after Start, or on the test's own thread when HandleRequestFile
    // is called directly, hence the lock. The result tells the watcher whether a main window took
    // the request.
    bool Deliver(const CString& request)
    {
        std::lock_guard lock(m_mutex);
        m_requests.push_back(request);
        m_changed.notify_all();
        return m_hasMainWindow;
    }

    vel::test::TempHome m_home;
    // Built from m_home, so it must stay declared after it.
    fs::path m_folder = m_home.Root() / "spectrane";
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<CString> m_requests;
    bool m_hasMainWindow = true;
    // The watchers are locals of the test bodies, so this event and the other members outlive
    // them.
    CEvent m_stop;
};

TEST_F(DeskFolderWatcherTest, ARequestFileBecomesOneTextAndDisappears)
{
    CDeskFolderWatcher watcher(m_folder, [this](const CString& request) { return Deliver(request); });
    watcher.Start(m_stop);
    ASSERT_TRUE(watcher.IsRunning());
    Write("Angebot.txt", "PORT=653\r\nHOTELNAME=Sol\r\nIFF=4711");
    ASSERT_TRUE(WaitForRequests(1));
    // The carriage returns are gone, and the last line, written without an end, has got one.
    EXPECT_EQ(m_requests[0], CString(L"PORT=653\nHOTELNAME=Sol\nIFF=4711\n"));
    // The watcher removes the file after it handed the text over.
    EXPECT_TRUE(vel::test::PollUntil([this] { return !fs::exists(m_folder / "Angebot.txt"); }, 5s, 10ms));

    m_stop.SetEvent();
    vel::test::PollUntil([&watcher] { return !watcher.IsRunning(); }, 2s, 10ms);
    EXPECT_FALSE(watcher.IsRunning());
    // The first request stays in the list, so a second one would be needed to end the wait early;
    // the full second passes.
    Write("Angebot.txt", "PORT=654\n");
    EXPECT_FALSE(WaitForRequests(2, 1s)) << "a stopped watcher handles nothing";
}

TEST_F(DeskFolderWatcherTest, OnePassHandlesTheOfferRequestBeforeTheLinkAndDropsEmptyFiles)
{
    CDeskFolderWatcher watcher(m_folder, [this](const CString& request) { return Deliver(request); });
    // No watcher is started here, so the files can be written in place: nothing looks at them
    // before the calls below.
    std::ofstream(m_folder / "Link.txt") << "Link=https://desk.test/\n";
    std::ofstream(m_folder / "Angebot.txt") << "";
    // Each call takes one file at most. True means that a file was dealt with, even an empty one;
    // false that none was waiting.
    EXPECT_TRUE(watcher.HandleRequestFile());
    EXPECT_TRUE(m_requests.empty()) << "an empty request is deleted without a call";
    EXPECT_FALSE(fs::exists(m_folder / "Angebot.txt"));
    EXPECT_TRUE(fs::exists(m_folder / "Link.txt")) << "the link waits for the next change";
    EXPECT_TRUE(watcher.HandleRequestFile());
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0], CString(L"Link=https://desk.test/\n"));
    EXPECT_FALSE(watcher.HandleRequestFile());

    // Without a main window the file goes all the same; the agent is told.
    vel::test::RecordingShell shell;
    watcher.SetMessageShell(&shell);
    // Deliver now answers false, which brings up the message instead of keeping the file for
    // another try.
    m_hasMainWindow = false;
    std::ofstream(m_folder / "Angebot.txt") << "IFF=1\n";
    EXPECT_TRUE(watcher.HandleRequestFile());
    EXPECT_FALSE(fs::exists(m_folder / "Angebot.txt"));
    ASSERT_EQ(shell.messages.size(), 1u);
    EXPECT_EQ(shell.messages[0], CString(L"Error Surface Anfrage: MainFrame unbekannt"));
}

TEST_F(DeskFolderWatcherTest, WithoutTheFolderNoWatcherRuns)
{
    CDeskFolderWatcher watcher(m_home.Root() / "missing", [this](const CString& request) { return Deliver(request); });
    watcher.Start(m_stop);
    EXPECT_FALSE(watcher.IsRunning());
}

}  // namespace
