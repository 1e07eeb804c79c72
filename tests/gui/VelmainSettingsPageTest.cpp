// The settings tab (the tab strip's gear) as the agent opens it in the local run: the real
// velmain under the run's addresses (klurls.ini from the test server's page list, as scripts/run
// writes it) logs the demo agent in and shows the test server's settings page; where the page
// cannot be loaded, the tab shows the program's own text and the log names the address.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include "support/ChildProcess.h"
#include "support/LocalPort.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::SWindow;
using vel::test::TempHome;
using vel::test::TestServerProcess;

using FPixel = std::function<bool(unsigned char red, unsigned char green, unsigned char blue)>;

// Whether a pixel of the screen's rectangle at the top left of the tab's page passes `wanted`
// within the patience: what the agent sees there, once the page has been painted.
bool WaitForPagePixels(const SWindow& frame, const FPixel& wanted)
{
    const std::string area = "600x120+" + std::to_string(frame.x + 10) + "+" + std::to_string(frame.y + 80);
    return vel::test::PollUntil(
        [&] {
            const auto raw =
                vel::test::RunTool("import", {"-window", "root", "-crop", area, "+repage", "-depth", "8", "rgb:-"});
            for (std::size_t at = 0; raw && at + 2 < raw->size(); at += 3) {
                const auto byte = [&](std::size_t i) { return static_cast<unsigned char>((*raw)[at + i]); };
                if (wanted(byte(0), byte(1), byte(2)))
                    return true;
            }
            return false;
        },
        15s);
}

class VelmainSettingsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool") || !ChildProcess::FindInPath("import"))
            GTEST_SKIP() << "xdotool or ImageMagick's import is not installed";
        m_server.emplace(TestServerProcess::SOptions{.logFile = (m_home.Root() / "server.log").string()});
        m_server->Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server->Port());
        vel::test::WriteDeploymentFile(m_home, m_server->Port());
    }

    // The run's klurls.ini with the settings row moved to `url`.
    void MoveSettingsPage(const std::string& url) const
    {
        const std::filesystem::path file = vel::test::VelmoraDataFolder(m_home) / "klurls.ini";
        std::istringstream lines(vel::test::ReadWholeFile(file));
        std::string moved;
        for (std::string line; std::getline(lines, line);)
            moved += (line.starts_with("url_options=") ? "url_options=" + url : line) + "\n";
        std::ofstream(file, std::ios::trunc) << moved;
    }

    std::string PageLog(const std::string& page) const
    {
        const auto result = m_server->NewClient()->Get(("/test/pagelog?page=" + page).c_str());
        return result ? result->body : std::string();
    }

    std::string ApplicationLog() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    std::optional<SWindow> StartAndLogInTheDemoAgent()
    {
        m_velmain.emplace(vel::test::StartVelmain(m_home));
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        if (!dialog)
            return std::nullopt;
        vel::test::TypeLogin(
            *dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "settings-login-typed");
        return vel::test::WaitForWindow(vel::test::kDemoAgentTitle);
    }

    // The gear sits at the right end of the tab strip. It is clicked until `opened` says the
    // settings tab asked for its page.
    bool ClickTheGear(const SWindow& frame, const std::function<bool()>& opened) const
    {
        for (const int y : {42, 38, 46, 34, 50}) {
            vel::test::Click({frame.x + frame.width - 19, frame.y + y});
            if (vel::test::PollUntil(opened, 10s))
                return true;
        }
        return false;
    }

    bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds patience = 20s) const
    {
        return vel::test::PollUntil(condition, patience);
    }

    TempHome m_home;
    std::optional<TestServerProcess> m_server;
    std::optional<ChildProcess> m_velmain;
};

TEST_F(VelmainSettingsPage, TheGearShowsTheTestServersSettingsPageUnderTheRunsAddresses)
{
    const auto frame = StartAndLogInTheDemoAgent();
    ASSERT_TRUE(frame) << "no main window for the demo agent";
    ASSERT_TRUE(ClickTheGear(*frame, [&] { return PageLog("settings").find("served GET") != std::string::npos; }))
        << PageLog("settings");
    // The page loaded and the program asked it for its result: it is the page the agent sees.
    EXPECT_TRUE(WaitFor([&] { return PageLog("settings").find("KLVRRESULT got Testeingabe") != std::string::npos; }))
        << PageLog("settings");
    EXPECT_NE(PageLog("settings").find("fields SID="), std::string::npos) << PageLog("settings");
    // Its black heading is on the screen.
    EXPECT_TRUE(WaitForPagePixels(*frame, [](auto r, auto g, auto b) { return r < 60 && g < 60 && b < 60; }));
    vel::test::Screenshot("settings-tab-run");
    // Neither this page nor any other the run opened so far failed.
    EXPECT_EQ(ApplicationLog().find("Page not loaded"), std::string::npos) << ApplicationLog();
}

enum class EUnreachable
{
    UnknownHost,
    Refused
};

class VelmainSettingsPageUnreachable : public VelmainSettingsPage, public ::testing::WithParamInterface<EUnreachable>
{ };

// Each case in a home of its own: the program remembers the login fields it was given.
TEST_P(VelmainSettingsPageUnreachable, ShowsTheProgramsOwnTextAndLogsTheAddress)
{
    const bool unknown = GetParam() == EUnreachable::UnknownHost;
    const vel::test::LocalPort refusing(vel::test::LocalPort::EKind::Refusing);
    const std::string host = unknown ? "booking.velmora.invalid" : "127.0.0.1:" + std::to_string(refusing.Port());
    const std::string logged = std::string("CKLHtmlView: Page not loaded (") +
        (unknown ? "host not found" : "connection refused") + "): http://" + host + "/vr_settings/public";
    MoveSettingsPage("http://" + host + "/vr_settings/public");

    const auto frame = StartAndLogInTheDemoAgent();
    ASSERT_TRUE(frame) << "no main window for the demo agent";
    ASSERT_TRUE(ClickTheGear(*frame, [&] { return ApplicationLog().find(logged) != std::string::npos; }))
        << ApplicationLog();
    // The session travels in the query; the log names the address without it.
    EXPECT_EQ(ApplicationLog().find("vr_settings/public?"), std::string::npos);
    // The program's page, whose heading is red, not the engine's grey one.
    EXPECT_TRUE(WaitForPagePixels(*frame, [](auto r, auto g, auto b) { return r > 140 && g < 50 && b < 50; }));
    vel::test::Screenshot(unknown ? "settings-tab-unknown-host" : "settings-tab-refused");
}

INSTANTIATE_TEST_SUITE_P(Failures, VelmainSettingsPageUnreachable,
    ::testing::Values(EUnreachable::UnknownHost, EUnreachable::Refused),
    [](const ::testing::TestParamInfo<EUnreachable>& info) {
        return info.param == EUnreachable::UnknownHost ? "UnknownHost" : "Refused";
    });

}  // namespace
