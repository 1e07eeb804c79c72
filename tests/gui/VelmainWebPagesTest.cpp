// The web pages from the agent's side: the real velmain against velmora-testserver's stand-in
// pages, under a fresh home. What the program did to a page is read from the server's page log
// ("/test/pagelog", server/WebPages.h) and its request log; what the program did itself from its
// application log.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"
#include "shell/WebKitCompositing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::SWindow;
using vel::test::TempHome;
using vel::test::TestServerProcess;

// The main window's title ends with the logged-in agent.
const std::string kWebAgentTitle = "BRISE / nora\\.web$";
const std::string kSplashAgentTitle = "BRISE / olaf\\.splash$";
// The splash names itself through window.external.SetTitle.
const std::string kSplashTitle = "^Willkommen bei Velmora$";

// The WebKit web processes below `root` (at any depth: a sandbox may start them).
std::vector<std::string> WebProcessesBelow(pid_t root)
{
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = vel::test::ReadFileBytes(entry.path() / "stat");
        const auto open = stat.find('(');
        const auto close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 4 >= stat.size())
            continue;
        const pid_t pid = std::stoi(name);
        parents[pid] = std::atoi(stat.c_str() + close + 4);
        names[pid] = stat.substr(open + 1, close - open - 1);
    }
    std::vector<std::string> found;
    for (const auto& [pid, name] : names) {
        if (name.rfind("WebKitWebProces", 0) != 0)
            continue;
        for (pid_t up = parents[pid]; up > 1; up = parents[up]) {
            if (up == root) {
                found.push_back(std::to_string(pid));
                break;
            }
        }
    }
    return found;
}

// The value of `variable` in the environment process `pid` started with; nullopt: not set.
std::optional<std::string> EnvironmentOf(const std::string& pid, const std::string& variable)
{
    for (const std::string& entry : vel::test::ReadFileLines("/proc/" + pid + "/environ", '\0')) {
        if (entry.rfind(variable + "=", 0) == 0)
            return entry.substr(variable.size() + 1);
    }
    return std::nullopt;
}

class VelmainWebPages : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(TestServerProcess::SOptions{.logFile = (m_home.Root() / "server.log").string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
    }

    void Control(const std::string& path, const std::string& form) const
    {
        const auto result = m_server->NewClient()->Post(path.c_str(), form, "application/x-www-form-urlencoded");
        ASSERT_TRUE(result && result->status == 200) << path;
    }

    std::string PageLog(const std::string& page) const
    {
        const auto result = m_server->NewClient()->Get(("/test/pagelog?page=" + page).c_str());
        return result ? result->body : std::string();
    }

    bool WaitForPageLog(const std::string& page, const std::string& text, std::chrono::milliseconds patience = 20s)
    {
        return vel::test::PollUntil([&] { return PageLog(page).find(text) != std::string::npos; }, patience);
    }

    std::string ServerLog() const { return vel::test::ReadWholeFile(m_home.Root() / "server.log"); }

    // Starts velmain and logs `user` of the web agency in; the main window once it names them.
    std::optional<SWindow> StartAndLogIn(const std::string& user, const std::string& password,
        const std::string& agentTitle,
        const std::vector<std::pair<std::string, std::optional<std::string>>>& environment = {})
    {
        m_velmain.emplace(vel::test::StartVelmain(m_home, {}, environment));
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        if (!dialog)
            return std::nullopt;
        vel::test::TypeLogin(*dialog, user, password, vel::test::kWebFixtureAgency, "web-login-typed");
        return vel::test::WaitForWindow(agentTitle);
    }

    TempHome m_home;
    std::optional<TestServerProcess> m_server;
    std::optional<ChildProcess> m_velmain;
};

TEST_F(VelmainWebPages, TheServiceCenterTabIsLabelledWithTheCountItsPageReports)
{
    Control("/test/servicecenter", "count=3");
    const auto frame = StartAndLogIn(vel::test::kWebFixtureUser, vel::test::kWebFixturePassword, kWebAgentTitle);
    ASSERT_TRUE(frame) << "no main window for the web agent";

    // The tab posts its form at once; after loading the program asks the page for a command.
    ASSERT_TRUE(WaitForPageLog("servicecenter", "served POST at 127.0.0.1")) << PageLog("servicecenter");
    EXPECT_TRUE(WaitForPageLog("servicecenter", "fields SID=")) << PageLog("servicecenter");
    EXPECT_TRUE(WaitForPageLog("servicecenter", "KLVRRESULT got Testeingabe")) << PageLog("servicecenter");
    EXPECT_TRUE(vel::test::WaitForLog(m_home, "ServiceCenter (3)"))
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    vel::test::Screenshot("web-servicecenter-count");
}

TEST_F(VelmainWebPages, TheForeignStaticTabGetsNeitherCredentialNorSession)
{
    const auto frame = StartAndLogIn(vel::test::kWebFixtureUser, vel::test::kWebFixturePassword, kWebAgentTitle);
    ASSERT_TRUE(frame) << "no main window for the web agent";

    // Static tabs load when first shown: walk the tab strip until the partner's page was asked for.
    for (int x = 30; x < 1000 && PageLog("partner").find("served") == std::string::npos; x += 50) {
        vel::test::Click({frame->x + x, frame->y + 42});
        WaitForPageLog("partner", "served", 500ms);
    }
    ASSERT_TRUE(WaitForPageLog("partner", "served GET at 127.0.0.2", 10s)) << PageLog("partner");
    vel::test::Screenshot("web-foreign-tab");

    const std::string partner = PageLog("partner");
    EXPECT_NE(partner.find("auth=none"), std::string::npos) << partner;
    EXPECT_EQ(partner.find("auth=Basic"), std::string::npos) << partner;
    // The session placeholder is filled for own hosts only.
    EXPECT_NE(partner.find("fields SID=%KLPARAM_SESSION%"), std::string::npos) << partner;
    // A title command or a page result of a foreign page is not the program's to carry out.
    EXPECT_EQ(
        vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).find("ServiceCenter (99)"), std::string::npos);

    const std::string serverLog = ServerLog();
    const std::size_t line = serverLog.find(" /partner/angebote.php");
    ASSERT_NE(line, std::string::npos) << serverLog;
    const std::string partnerLine = serverLog.substr(line, serverLog.find('\n', line) - line);
    EXPECT_NE(partnerLine.find(" at 127.0.0.2 auth=none"), std::string::npos) << partnerLine;
}

TEST_F(VelmainWebPages, TheWebSplashSizesAndNamesItselfAndClosesOnItsButton)
{
    const auto frame =
        StartAndLogIn(vel::test::kSplashFixtureUser, vel::test::kSplashFixturePassword, kSplashAgentTitle);
    ASSERT_TRUE(frame) << "no main window for the splash agent";

    const auto splash = vel::test::WaitForWindow(kSplashTitle);
    ASSERT_TRUE(splash) << PageLog("websplash") << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    vel::test::Screenshot("web-splash");
    // The splash's methods have no result: the calls came back to the page without throwing.
    EXPECT_TRUE(WaitForPageLog("websplash", "SetTitle ergab")) << PageLog("websplash");
    // Without a window manager the window is its client area: the size the page asked for. The X
    // server may show the new size a moment after the page's call came back.
    const SWindow sized = vel::test::WaitForWindow(
        kSplashTitle, [](const SWindow& window) { return window.width == 420 && window.height == 260; }, 5s)
                              .value_or(vel::test::WindowWithId(splash->id));
    EXPECT_EQ(sized.width, 420);
    EXPECT_EQ(sized.height, 260);

    // The page puts the focus on its button; Enter presses it.
    vel::test::Focus(sized);
    vel::test::PressKey("Return");
    EXPECT_TRUE(vel::test::WaitForNoWindow(kSplashTitle)) << PageLog("websplash");
    EXPECT_TRUE(WaitForPageLog("websplash", "Schließen geklickt")) << PageLog("websplash");
}

TEST_F(VelmainWebPages, ABrowserLinkOfTheInfoCenterGoesToTheDesktopsOpener)
{
    Control("/test/pageoptions", "autoclick=1");
    const auto frame = StartAndLogIn(vel::test::kWebFixtureUser, vel::test::kWebFixturePassword, kWebAgentTitle,
        {vel::test::RecordingOpener(m_home)});
    ASSERT_TRUE(frame) << "no main window for the web agent";

    // The InfoCenter is a static tab of the web agency and loads at once; it clicks its link.
    ASSERT_TRUE(WaitForPageLog("infocenter", "served GET")) << PageLog("infocenter");
    std::string opened;
    vel::test::PollUntil(
        [&] {
            opened = vel::test::ReadWholeFile(vel::test::OpenedUrlsFile(m_home));
            return opened.find("/velmora/agentur/extern.php?von=infocenter") != std::string::npos;
        },
        20s);
    EXPECT_NE(opened.find("http://127.0.0.1:" + std::to_string(m_server->Port()) +
                  "/velmora/agentur/extern.php?von=infocenter"),
        std::string::npos)
        << opened;
    // The link left the view: the page behind it was never asked of the server by the program.
    EXPECT_EQ(PageLog("agencytab").find("von=infocenter"), std::string::npos) << PageLog("agencytab");
}

// Without a GPU render node WebKit would composite every view in software at some 25-50 MB each:
// velmain turns that off for itself and its web process before the first view, and says so.
TEST_F(VelmainWebPages, WithoutAGpuTheWebProcessStartsWithCompositingOff)
{
    const bool gpu = CWebKitCompositing::HasRenderNode(CWebKitCompositing::kDeviceFolder);
    const auto frame = StartAndLogIn(vel::test::kWebFixtureUser, vel::test::kWebFixturePassword, kWebAgentTitle,
        {{CWebKitCompositing::kDmaBufVariable, std::nullopt}});
    ASSERT_TRUE(frame) << "no main window for the web agent";

    EXPECT_TRUE(
        vel::test::WaitForLog(m_home, gpu ? "Web views: WebKit composites as it chooses" : "Web views: no compositing"))
        << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    ASSERT_TRUE(WaitForPageLog("servicecenter", "served POST at 127.0.0.1")) << PageLog("servicecenter");
    const std::vector<std::string> webProcesses = WebProcessesBelow(m_velmain->Pid());
    ASSERT_FALSE(webProcesses.empty());
    for (const std::string& pid : webProcesses) {
        EXPECT_EQ(EnvironmentOf(pid, CWebKitCompositing::kDmaBufVariable),
            gpu ? std::nullopt : std::optional<std::string>("1"))
            << pid;
    }
    // The views with acceleration "never" live on: this WebKit ends the web process of such a
    // view at once while its DMA-BUF renderer is on. Nothing tells of a process that did not
    // end, so the test gives it a while to end.
    vel::test::QuietPeriod(2s);
    EXPECT_EQ(WebProcessesBelow(m_velmain->Pid()), webProcesses);
}

}  // namespace
