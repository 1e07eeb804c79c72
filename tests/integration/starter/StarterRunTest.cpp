// The real starter in a program folder of its own: a clicked "KLVelmo:" link reaches velmain as
// a "velmora:" URL, and a missing velmain ends the start with an error.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "unit/starter/StarterFolder.h"

namespace fs = std::filesystem;
using vel::test::StarterFolder;
using namespace std::chrono_literals;

namespace {

void PutStarterInto(const fs::path& folder)
{
    const fs::path starter = fs::path(VEL_BIN_DIR) / "velmora";
    std::error_code error;
    fs::create_hard_link(starter, folder / "velmora", error);
    if (error)
        fs::copy_file(starter, folder / "velmora");
}

class StarterRunTest : public ::testing::Test
{
protected:
    void SetUp() override { PutStarterInto(m_folder.Folder()); }

    // The starter without a display: a message box would wait for a click.
    int RunStarter(std::vector<std::string> arguments)
    {
        vel::test::ChildProcess starter(m_folder.Folder() / "velmora",
            {.arguments = std::move(arguments),
                .environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
        return starter.Wait(60s).value_or(-1);
    }

    std::string Log() const
    {
        return StarterFolder::Read(m_home.DataHome() / "Korvell" / "Velmora" / "Application.log").value_or("");
    }

    vel::test::TempHome m_home;
    StarterFolder m_folder{m_home.Root() / "program"};
};

}  // namespace

// A fresh process (GLib reads the XDG variables once) opens the link as a desktop does when it
// is clicked.
VEL_TEST_CHILD_MODE(StarterOpenLinkThroughGio)
{
    GError* error = nullptr;
    const gboolean launched = g_app_info_launch_default_for_uri(arguments.at(0).c_str(), nullptr, &error);
    if (error != nullptr) {
        std::cout << "error=" << error->message << std::endl;
        g_error_free(error);
    }
    return launched ? 0 : 2;
}

TEST_F(StarterRunTest, ClickedLinkReachesVelmainInItsOwnScheme)
{
    StarterFolder::Write(m_folder.Program(), StarterFolder::Script("old"));
    // The first start registers the protocol key.
    ASSERT_EQ(RunStarter({}), 0);
    ASSERT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("old"));
    fs::remove(m_folder.RanFile());

    const std::string link = "KLVelmo://webstart_useuser|AG|x|1|F4=a b";
    vel::test::ChildProcess gio = vel::test::StartChildMode("StarterOpenLinkThroughGio", {link},
        {.environment = {{"XDG_DATA_DIRS", m_home.Root().string()}}, .captureStdout = true});
    const std::string output = gio.ReadStdoutToEnd(30s);
    ASSERT_EQ(gio.Wait(30s), 0) << output;

    EXPECT_EQ(m_folder.WaitForRun(), m_folder.RunRecord("old", {"velmora://webstart_useuser|AG|x|1|F4=a b"}));
}

// Every file and folder below the home that anyone but its owner may use, with its mode in octal.
std::vector<std::string> NotPrivate(const fs::path& home)
{
    std::vector<std::string> open;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home)) {
        struct stat info
        { };
        if (::lstat(entry.path().c_str(), &info) == 0 && (info.st_mode & 077) != 0)
            open.push_back(fs::relative(entry.path(), home).string() + " " +
                (std::ostringstream() << std::oct << (info.st_mode & 0777)).str());
    }
    return open;
}

// The first start in a new home makes the log, the protocol key and their folders; a later start
// from another place rewrites the key and keeps the previous one beside it. All of it is the
// agent's alone, as velmain's files are.
TEST_F(StarterRunTest, EveryFileAndFolderTheStarterMakesIsPrivate)
{
    StarterFolder::Write(m_folder.Program(), StarterFolder::Script("old"));
    ASSERT_EQ(RunStarter({}), 0);
    ASSERT_TRUE(m_folder.WaitForRun());
    for (const fs::path& made : {m_home.DataHome() / "Korvell" / "Velmora" / "Application.log",
             m_home.ConfigHome() / "mimeapps.list", m_home.DataHome() / "applications" / "klvelmo-protocol.desktop"})
        EXPECT_TRUE(fs::exists(made)) << made;
    EXPECT_EQ(NotPrivate(m_home.Home()), std::vector<std::string>{});

    StarterFolder moved(m_home.Root() / "moved");
    PutStarterInto(moved.Folder());
    StarterFolder::Write(moved.Program(), StarterFolder::Script("moved"));
    vel::test::ChildProcess starter(
        moved.Folder() / "velmora", {.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}}});
    ASSERT_EQ(starter.Wait(60s), 0);
    ASSERT_TRUE(moved.WaitForRun());
    EXPECT_TRUE(fs::exists(m_home.DataHome() / "applications" / "klvelmo-protocol.desktop.bak"));
    EXPECT_EQ(NotPrivate(m_home.Home()), std::vector<std::string>{});
}

TEST_F(StarterRunTest, MissingVelmainEndsTheStartWithAnError)
{
    EXPECT_EQ(RunStarter({"KLVelmo://x"}), 1);
    const std::string log = Log();
    EXPECT_NE(log.find("=================[ Velmora start - "), std::string::npos) << log;
    EXPECT_NE(log.find("velmain ist nicht mehr vorhanden!!!!"), std::string::npos) << log;
}
