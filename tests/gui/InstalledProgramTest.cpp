// The program as a package installs it: `cmake --install` into a temporary DESTDIR under the
// prefix /usr, then the installed velmain against the installed velmora-testserver, logged in
// through its login dialog. Nothing of the build tree may be needed: the texts, pictures and the
// booking-form plug-in come from the installed layout (share/velmora, lib/velmora), the fixture
// data from share/velmora-testserver.
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::TempHome;

namespace {

class InstalledProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        ChildProcess install(VEL_CMAKE_COMMAND,
            {.arguments = {"--install", VEL_BUILD_DIR, "--prefix", "/usr"},
                .environment = {{"DESTDIR", m_destination.string()}},
                .captureStdout = true});
        const std::string output = install.ReadStdoutToEnd(120s);
        ASSERT_EQ(install.Wait(10s), 0) << output;
    }

    fs::path Installed(const fs::path& relative) const { return m_destination / "usr" / relative; }

    // The installed test server on a port of its own choice, which its first line names.
    int StartInstalledServer()
    {
        m_server.emplace(Installed("bin/velmora-testserver"),
            ChildProcess::Options{
                .arguments = {"--port", "0", "--log", (m_home.Root() / "server.log").string()}, .captureStdout = true});
        const std::optional<std::string> banner = m_server->ReadStdoutLine(20s);
        std::smatch port;
        if (!banner || !std::regex_search(*banner, port, std::regex("127\\.0\\.0\\.1:([0-9]+)")))
            return 0;
        return std::stoi(port[1]);
    }

    TempHome m_home;
    fs::path m_destination = m_home.Root() / "destdir";
    std::optional<ChildProcess> m_server;
};

TEST_F(InstalledProgram, TheInstalledProgramFindsItsFilesAndLogsInAgainstTheInstalledServer)
{
    for (const char* file : {"bin/velmain", "bin/velmora", "bin/velmora-testserver",
             "lib/velmora/plugins/BookingView/Aerofolio.so", "libexec/velmora/velmora-plugin-probe",
             "libexec/velmora/velmora-plugin-host", "share/velmora/res/strings/de.txt",
             "share/velmora/res/icons/login.png", "share/velmora-testserver/data/login/agencies.json",
             "share/applications/de.korvell.Velmora.desktop", "share/metainfo/de.korvell.Velmora.metainfo.xml",
             "share/icons/hicolor/48x48/apps/de.korvell.Velmora.png", "share/doc/velmora/copyright"})
        EXPECT_TRUE(fs::exists(Installed(file))) << file;
    EXPECT_FALSE(fs::exists(Installed("bin/res"))) << "resources belong under share/";
    EXPECT_FALSE(fs::exists(Installed("bin/plugins"))) << "plug-ins belong under lib/velmora/";

    const int port = StartInstalledServer();
    ASSERT_GT(port, 0) << "the installed test server named no port";
    vel::test::WriteKlurls(m_home.DataHome(), port);
    ChildProcess velmain(Installed("bin/velmain"), {.environment = vel::test::QuietDesktop(m_home)});

    // The dialog's title comes from the installed string tables: a program without them would
    // show its placeholders instead.
    const auto dialog = vel::test::WaitForWindow("^Anmeldung");
    ASSERT_TRUE(dialog) << "no login dialog\n" << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Velmora: "));
    vel::test::TypeLogin(
        *dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "installed-login");
    const auto main = vel::test::WaitForWindow("SONNE / " + std::string(vel::test::kDemoUser), 60s);
    ASSERT_TRUE(main) << vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    vel::test::Screenshot("installed-main-window");

    const std::string log = vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home));
    EXPECT_EQ(log.find("fehlt in der Stringtabelle"), std::string::npos)
        << "every text was found in the installed tables";
    EXPECT_NE(vel::test::ReadWholeFile(m_home.Root() / "server.log").find("/vr-scripts/"), std::string::npos);
    velmain.Stop();
}

}  // namespace
