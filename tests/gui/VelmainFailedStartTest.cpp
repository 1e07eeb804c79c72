// velmain whose start goes wrong: the server is down, answers the login with an error or with
// bytes no login answer has, or the agent cancels the login while it runs. The agent then closes
// the login dialog, and the program ends cleanly: exit code 0, no crash report, no complaint of
// the toolkit on its error output, no unexpected exception in its log.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "server/FaultSwitch.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;

namespace {

constexpr const char* kLoginScript = "/vr-scripts/api/login.php";

// The files of the home's crash-report folder. (A crash report beside the program, in the build
// tree, could be another test's; a crash there ends velmain with 128 + the signal instead of 0.)
std::set<fs::path> CrashReports(const vel::test::TempHome& home)
{
    std::set<fs::path> reports;
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(home.StateHome() / "Velmora" / "crashreports", error);
         !error && entry != fs::recursive_directory_iterator(); entry.increment(error))
        reports.insert(entry->path());
    return reports;
}

// Whether the application log holds `text` after its first `after` bytes, within `patience`.
bool WaitForLogAfter(
    const vel::test::TempHome& home, const std::string& text, std::size_t after, std::chrono::milliseconds patience)
{
    return vel::test::WaitForLogAfter(home, after, text, patience);
}

class VelmainFailedStart : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server.Port());
    }

    void TearDown() override
    {
        if (m_server.IsRunning())
            m_server.ClearFaults();
    }

    // velmain under the home's quiet desktop, its error output kept in a file.
    ChildProcess StartVelmain() const
    {
        return ChildProcess(fs::path("/bin/sh"),
            ChildProcess::Options{.arguments = {"-c", "exec \"$0\" 2>\"$1\"",
                                      (fs::path(VEL_BIN_DIR) / "velmain").string(), ErrorOutputPath().string()},
                .environment = vel::test::QuietDesktop(m_home)});
    }

    fs::path ErrorOutputPath() const { return m_home.Root() / "velmain-stderr.txt"; }

    // The lines of velmain's error output that are criticals or warnings of GTK or GLib.
    std::string ToolkitComplaints() const
    {
        std::istringstream lines(vel::test::ReadWholeFile(ErrorOutputPath()));
        std::string complaints;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("-CRITICAL") != std::string::npos || line.find("Gtk-WARNING") != std::string::npos)
                complaints += line + "\n";
        }
        return complaints;
    }

    vel::test::TempHome m_home;
    vel::test::TestServerProcess m_server;
};

constexpr const char* kRequestFailed = "Login: Anfrage in Schritt";

struct SFailedStart
{
    const char* name;
    // Spoils the start before the agent logs in.
    std::function<void(vel::test::TestServerProcess&)> spoil;
    // The log line of the answer the login got or of the failed request (the failure is told
    // with it), or none when the login still waits.
    const char* answered;
};

TEST_F(VelmainFailedStart, AStartThatFailsEndsCleanlyWhenTheAgentClosesTheLogin)
{
    const SFailedStart cases[] = {
        {"a server error",
            [](auto& server) {
                server.SetFault(kLoginScript, {EFaultKind::Status500, 0ms, 0});
            },
            kRequestFailed},
        {"bytes no login answer has",
            [](auto& server) {
                server.SetFault(kLoginScript, {EFaultKind::GarbageBody, 0ms, 0, "application/json"});
            },
            "Login::OnTOMSetData()"},
        {"a login cancelled while it runs",
            [](auto& server) {
                server.SetFault(kLoginScript, {EFaultKind::Delay, 15s, 0});
            },
            nullptr},
        {"the server down", [](auto& server) { server.Stop(); }, kRequestFailed},
    };
    const std::set<fs::path> reportsBefore = CrashReports(m_home);
    for (const SFailedStart& test : cases) {
        SCOPED_TRACE(test.name);
        test.spoil(m_server);
        const std::size_t logBefore = vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).size();
        ChildProcess velmain = StartVelmain();
        const auto dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        ASSERT_TRUE(dialog) << "no login dialog";
        vel::test::TypeLogin(*dialog, vel::test::kFixtureUser, vel::test::kFixturePassword, vel::test::kFixtureAgency);
        EXPECT_TRUE(WaitForLogAfter(m_home, "Anfrage abgesetzt", logBefore, 20s)) << "the login did not start";
        if (test.answered != nullptr) {
            EXPECT_TRUE(WaitForLogAfter(m_home, test.answered, logBefore, 20s)) << "the login got no answer";
        }
        // Escape ends a running login first and then closes the dialog.
        std::optional<int> exitCode;
        for (int press = 0; press < 3 && !exitCode; ++press) {
            if (const auto shown = vel::test::WaitForWindow(vel::test::kLoginDialogTitle, 2s)) {
                vel::test::Focus(*shown);
                vel::test::PressKey("Escape");
            }
            exitCode = velmain.Wait(5s);
        }
        if (!exitCode)
            velmain.Stop();
        EXPECT_EQ(exitCode, std::optional<int>(0)) << "velmain did not end cleanly";
        EXPECT_EQ(ToolkitComplaints(), "");
        const std::string log = vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)).substr(logBefore);
        EXPECT_EQ(log.find("Unbehandelte Ausnahme"), std::string::npos) << log;
        EXPECT_EQ(log.find("Unerwarteter Fehler"), std::string::npos) << log;
        EXPECT_EQ(CrashReports(m_home), reportsBefore) << "a crash report was written";
        if (m_server.IsRunning())
            m_server.ClearFaults();
    }
}

}  // namespace
