// The real velmain started by a web-start link, logged in with the link's credential, crashes.
// Neither the command line it shows while it runs nor the crash dump and the text report it
// leaves hold that credential, in a normal dump and in one that takes whole stacks.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/SecretSearch.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;

namespace {

// Base64 of "jan.meier:Sommer-2024", the fixture agent.
constexpr const char* kLinkBase64 = "amFuLm1laWVyOlNvbW1lci0yMDI0";
const std::string kLink = std::string("velmora://webstart|SONNE|") + kLinkBase64 + "|3|x|01082030|15082030|y|Palma|z";

class VelmainCrashReport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server.Port());
    }

    fs::path ReportFolder() const { return vel::test::VelmoraDataFolder(m_home) / "crashreports"; }

    // The files of the report folder whose names end in `suffix`.
    std::vector<fs::path> Reports(const std::string& suffix) const
    {
        std::vector<fs::path> found;
        std::error_code error;
        for (auto entry = fs::directory_iterator(ReportFolder(), error); !error && entry != fs::directory_iterator();
             entry.increment(error)) {
            if (entry->path().string().ends_with(suffix))
                found.push_back(entry->path());
        }
        return found;
    }

    vel::test::TempHome m_home;
    vel::test::TestServerProcess m_server;
};

TEST_F(VelmainCrashReport, ACrashAfterALinkStartLeavesTheCredentialInNoReport)
{
    struct Case
    {
        const char* name;
        const char* vrIni;
    } const cases[] = {{"a normal dump", ""}, {"a dump of whole stacks", "crashreport=full\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(ReportFolder());
        vel::test::WriteFileBytes(vel::test::VelmoraDataFolder(m_home) / "vr.ini", c.vrIni);
        ChildProcess velmain = vel::test::StartVelmain(m_home, {kLink});
        // A link logs in only after the agent agrees; Yes is the question's second button.
        const auto question = vel::test::WaitForWindow("^Velmora$", vel::test::IsMessageBox, 30s);
        ASSERT_TRUE(question) << "the link's login asked nothing";
        vel::test::Focus(*question);
        vel::test::WaitForFocus(*question);
        vel::test::PressKey("alt+j");
        ASSERT_TRUE(vel::test::WaitForWindow(vel::test::kFixtureAgentTitle, 60s))
            << "the link's credential did not log in";

        const std::string shown = vel::test::ReadFileBytes("/proc/" + std::to_string(velmain.Pid()) + "/cmdline");
        EXPECT_EQ(vel::test::SecretOccurrences(shown, kLinkBase64), std::vector<std::string>{}) << shown;
        EXPECT_NE(shown.find("velmora://webstart|SONNE|****************************|3|"), std::string::npos) << shown;

        ASSERT_EQ(::kill(velmain.Pid(), SIGSEGV), 0);
        EXPECT_EQ(velmain.Wait(60s), 128 + SIGSEGV);
        const std::vector<fs::path> dumps = Reports(".dmp");
        const std::vector<fs::path> reports = Reports(".report");
        ASSERT_EQ(dumps.size(), 1U);
        ASSERT_EQ(reports.size(), 1U);
        const std::string dump = vel::test::ReadFileBytes(dumps[0]);
        const std::string report = vel::test::ReadFileBytes(reports[0]);
        EXPECT_NE(report.find("Signal: 11 (SIGSEGV)"), std::string::npos) << report;
        for (const char* secret : {vel::test::kFixturePassword, "jan.meier:Sommer-2024", kLinkBase64}) {
            SCOPED_TRACE(secret);
            EXPECT_EQ(vel::test::SecretOccurrences(dump, secret), std::vector<std::string>{}) << "in the dump";
            EXPECT_EQ(vel::test::SecretOccurrences(report, secret), std::vector<std::string>{}) << "in the report";
        }
    }
}

}  // namespace
