// The start of a session from the agent's side, velmain against velmora-testserver: the program
// reaches its login, logs in and runs a search without a single warning of the toolkit on its
// error output, a login that announces a start popup opens it with its title and size, and the
// session leaves no file or folder that others may read or that holds its id or the password.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "server/SearchEndpoints.h"
#include "server/UpdateEndpoints.h"
#include "support/Patience.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;

namespace {

class VelmainSessionStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(vel::test::TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
    }

    // velmain under the home's quiet desktop, its error output kept in a file.
    void StartVelmain()
    {
        auto environment = vel::test::QuietDesktop(m_home);
        m_velmain.emplace(fs::path("/bin/sh"),
            ChildProcess::Options{.arguments = {"-c", "exec \"$0\" 2>\"$1\"",
                                      (fs::path(VEL_BIN_DIR) / "velmain").string(), ErrorOutputPath().string()},
                .environment = std::move(environment)});
    }

    std::optional<vel::test::SWindow> LogIn(const std::string& user, const std::string& password)
    {
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        if (!dialog)
            return std::nullopt;
        vel::test::TypeLogin(*dialog, user, password, vel::test::kFixtureAgency, "session-start-login");
        return vel::test::WaitForWindow("SONNE / " + user);
    }

    fs::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    fs::path ErrorOutputPath() const { return m_home.Root() / "velmain-stderr.txt"; }

    // The lines of velmain's error output that are warnings or criticals of GTK.
    std::string ToolkitComplaints() const
    {
        std::istringstream lines(vel::test::ReadWholeFile(ErrorOutputPath()));
        std::string complaints;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("Gtk-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
                complaints += line + "\n";
        }
        return complaints;
    }

    bool WaitForServerLog(const std::string& text, std::size_t after, std::chrono::milliseconds patience)
    {
        return vel::test::WaitForFileText(ServerLogPath(), text, after, patience);
    }

    vel::test::TempHome m_home;
    std::optional<vel::test::TestServerProcess> m_server;
    std::optional<ChildProcess> m_velmain;
};

TEST_F(VelmainSessionStart, LoginAndASearchPrintNoWarningOfTheToolkit)
{
    StartVelmain();
    const auto frame = LogIn(vel::test::kFixtureUser, vel::test::kFixturePassword);
    ASSERT_TRUE(frame) << "the main window does not name the agent";
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << "the set-up for the agent did not end";

    // Enter in the departure-airport field of the search bar searches the regions of the form
    // as it stands (the field lies at the left of the bar's first row).
    const std::size_t mark = vel::test::ReadWholeFile(ServerLogPath()).size();
    vel::test::Focus(*frame);
    vel::test::Click({frame->x + 186, frame->y + 102});
    vel::test::PressKey("Return");
    ASSERT_TRUE(WaitForServerLog(CSearchEndpoints::kPath, mark, 20s)) << "no search reached the server";
    EXPECT_TRUE(vel::test::WaitForLog(m_home, "GW1 - SetData - FILL GRID", 20s)) << "the answer did not fill the grids";
    vel::test::Screenshot("session-start-search");

    EXPECT_EQ(ToolkitComplaints(), "");
    m_velmain->Stop();
}

TEST_F(VelmainSessionStart, TheStartPopupOfTheLoginOpensWithItsTitleAndSize)
{
    StartVelmain();
    ASSERT_TRUE(LogIn("pia.start", "Start-2024")) << "the main window does not name the agent";
    const auto popup = vel::test::WaitForWindow("^Willkommen$", 15s);
    ASSERT_TRUE(popup) << "no start popup";
    EXPECT_EQ(popup->width, 640);
    EXPECT_EQ(popup->height, 480);
    const auto loaded = [&] {
        const auto answer = m_server->NewClient()->Get("/test/pagelog?page=popup");
        return answer && answer->body.find("geladen") != std::string::npos;
    };
    EXPECT_TRUE(vel::test::PollUntil(loaded, 15s)) << "the popup did not load the page the login named";
    vel::test::PauseForPicture(1s);
    vel::test::Screenshot("session-start-popup");
    m_velmain->Stop();
}

// Every path under the home, folders included; links are not followed.
std::set<fs::path> PathsUnder(const fs::path& root)
{
    std::set<fs::path> paths;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        paths.insert(entry->path());
    return paths;
}

// The first session of a fresh test server is its first user's: the server names it so.
std::string FirstSessionId(const std::string& user)
{
    return Sha256Hex(user + "#1").substr(0, 32);
}

TEST_F(VelmainSessionStart, TheSessionLeavesOnlyPrivateFilesWithoutItsSecrets)
{
    // A record of the network cache an earlier run left, naming a page with its session.
    const fs::path earlierRecord = m_home.CacheHome() / "Korvell/Velmora/WebKit/WebKitCache/Version 16/Records/earlier";
    fs::create_directories(earlierRecord.parent_path());
    std::ofstream(earlierRecord) << "http://127.0.0.1/start.php?SID=0123456789abcdef0123456789abcdef";
    const std::set<fs::path> before = PathsUnder(m_home.Root());
    StartVelmain();
    const auto frame = LogIn(vel::test::kFixtureUser, vel::test::kFixturePassword);
    ASSERT_TRUE(frame) << "the main window does not name the agent";
    // The frame's set-up for the agent runs on after the title changed, to the end of the login.
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin")) << "the login did not end";
    const std::size_t mark = vel::test::ReadWholeFile(ServerLogPath()).size();
    vel::test::Focus(*frame);
    vel::test::Click({frame->x + 186, frame->y + 102});
    vel::test::PressKey("Return");
    ASSERT_TRUE(WaitForServerLog(CSearchEndpoints::kPath, mark, 20s)) << "no search reached the server";
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "GW1 - SetData - FILL GRID")) << "the answer did not fill the grids";
    m_velmain->Stop();

    const std::string sessionId = FirstSessionId(vel::test::kFixtureUser);
    const std::set<fs::path> ownFiles = {ServerLogPath(), ErrorOutputPath()};
    int walked = 0;
    for (const fs::path& path : PathsUnder(m_home.Root())) {
        if (before.count(path) != 0 || ownFiles.count(path) != 0)
            continue;
        struct stat status
        { };
        ASSERT_EQ(lstat(path.c_str(), &status), 0) << path;
        if (S_ISLNK(status.st_mode))
            continue;
        ++walked;
        EXPECT_EQ(status.st_mode & 077, 0u) << path << " may be read by others";
        if (!S_ISREG(status.st_mode))
            continue;
        const std::string bytes = vel::test::ReadWholeFile(path);
        // The engine's speculative-load records ("SubResources") among them: they would list the
        // addresses a page loaded, the session's included, whatever the requests asked of caches.
        EXPECT_EQ(bytes.find(sessionId), std::string::npos) << path << " holds the session id";
        EXPECT_EQ(bytes.find(vel::test::kFixturePassword), std::string::npos) << path << " holds the password";
    }
    EXPECT_GT(walked, 0);
    EXPECT_FALSE(fs::exists(earlierRecord)) << "the network cache of an earlier run stays";
    // The engine's disk cache lies in the program's cache folder, none in one named after the binary.
    EXPECT_TRUE(fs::is_directory(m_home.CacheHome() / "Korvell/Velmora/WebKit/WebKitCache"));
    EXPECT_FALSE(fs::exists(m_home.CacheHome() / "velmain/WebKitCache"));
}

}  // namespace
