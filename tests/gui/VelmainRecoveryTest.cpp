// velmain going on where something went wrong: a profile that is damaged at the start, and
// event handlers that throw.
//
// The damaged profile: the real velmain under a fresh home against velmora-testserver, typed
// into with xdotool as in LoginDialogTest.cpp. The handlers that throw: this test program in a
// child mode runs velmain's wx application (without its start-up) and throws from the three
// kinds of handler wx calls.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include "common/AppStrings.h"
#include "application/ui/VelmainApp.h"
#include "platform/Profile.h"
#include "support/Patience.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestChildMode.h"
#include "support/TestServerProcess.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::ChildProcess;
using vel::test::Focus;
using vel::test::IsMessageBox;
using vel::test::PressKey;
using vel::test::QuietDesktop;
using vel::test::Screenshot;
using vel::test::TempHome;
using vel::test::TestServerProcess;
using vel::test::VisibleWindows;
using vel::test::WaitForWindow;

namespace {

std::string ReadFile(const fs::path& path)
{
    return vel::test::ReadWholeFile(path);
}

std::string RandomBytes(std::size_t count)
{
    std::mt19937 generator(8192);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

fs::perms ModeOf(const fs::path& path)
{
    return fs::status(path).permissions() & fs::perms::mask;
}

class VelmainRecovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
    }

    fs::path LogFile() const { return vel::test::ApplicationLog(m_home); }
    std::string Log() const { return ReadFile(LogFile()); }

    TempHome m_home;
};

// ---------------------------------------------------------------- a damaged profile

TEST_F(VelmainRecovery, ADamagedProfileIsKeptAsideTheAgentIsToldAndTheLoginWorks)
{
    TestServerProcess server;
    server.Start();
    vel::test::WriteKlurls(m_home.DataHome(), server.Port());
    // Made as `mkdir -p` makes it, readable for all; the profile must not be.
    const fs::path folder = vel::test::ProfileFolder(m_home);
    fs::create_directories(folder);
    const fs::path profile = vel::test::ProfileFile(m_home);
    const std::string damaged = RandomBytes(8192);
    std::ofstream(profile, std::ios::binary) << damaged;

    ChildProcess velmain = vel::test::StartVelmain(m_home);
    const auto told = WaitForWindow("^Velmora$", IsMessageBox);
    ASSERT_TRUE(told) << "the agent was not told of the damaged profile";
    Screenshot("damaged-profile-told");
    EXPECT_TRUE(VisibleWindows("^Anmeldung").empty()) << "the message comes before the login";
    Focus(*told);
    PressKey("Return");

    const auto dialog = WaitForWindow("^Anmeldung");
    ASSERT_TRUE(dialog) << "no login dialog after the message";
    vel::test::TypeLogin(*dialog, vel::test::kFixtureUser, vel::test::kFixturePassword, vel::test::kFixtureAgency);
    ASSERT_TRUE(WaitForWindow(vel::test::kFixtureAgentTitle)) << "the login did not complete on the fresh profile";
    Screenshot("damaged-profile-logged-in");
    EXPECT_FALSE(velmain.HasEnded());

    std::vector<fs::path> kept;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("profile.damaged-"))
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadFile(kept.front()), damaged) << "the damaged file is kept as it was";
    EXPECT_NE(Log().find("aufbewahrt als '" + kept.front().string() + "'"), std::string::npos) << Log();

    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    for (const char* name : {"profile.sqlite", "profile.sqlite-wal", "profile.sqlite-shm"})
        EXPECT_EQ(ModeOf(folder / name), ownerOnly) << name;
    EXPECT_EQ(CProfile(profile).GetInt(L"UI", L"RA", 0), 4) << "the fresh profile is velmain's";
}

// ---------------------------------------------------------------- handlers that throw

constexpr const char* kSurvived = "survived the throwing handlers";

std::string LoggedException(const std::string& description)
{
    return "Unerwarteter Fehler in einer Ereignisbehandlung: " + description;
}

// Arguments: the application log. Throws from a posted call, an idle handler and a timer (a
// window event), waits until all three are logged and says so on stdout; then keeps running.
VEL_TEST_CHILD_MODE(VelmainHandlersThatThrow)
{
    SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
    static char name[] = "velmain";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    wxApp::SetInstance(new CVelmainApp());
    if (!wxEntryStart(argc, argv))
        return 2;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Handlers that throw");
    frame->Show();

    wxTheApp->CallAfter([] { throw std::logic_error("thrown by a posted call"); });
    bool idleThrown = false;
    wxTheApp->Bind(wxEVT_IDLE, [&idleThrown](wxIdleEvent&) {
        if (!std::exchange(idleThrown, true))
            throw std::runtime_error("thrown by an idle handler");
    });
    wxTimer thrower;
    thrower.Bind(wxEVT_TIMER, [](wxTimerEvent&) { throw 42; });
    thrower.StartOnce(100);

    // The error message is modal: the loop it runs keeps this poll going.
    const fs::path log(arguments.at(0));
    wxTimer poll;
    bool said = false;
    poll.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        const std::string text = ReadFile(log);
        if (!said && text.find(LoggedException("std::logic_error: thrown by a posted call")) != std::string::npos &&
            text.find(LoggedException("std::runtime_error: thrown by an idle handler")) != std::string::npos &&
            text.find(LoggedException("an exception of unknown type")) != std::string::npos) {
            said = true;
            std::printf("%s\n", kSurvived);
            std::fflush(stdout);
        }
    });
    poll.Start(50);
    wxTheApp->OnRun();
    return 0;
}

TEST_F(VelmainRecovery, AnExceptionFromAnyHandlerIsLoggedAndShownAndTheProgramGoesOn)
{
    ChildProcess child = vel::test::StartChildMode(
        "VelmainHandlersThatThrow", {LogFile().string()}, {.environment = QuietDesktop(m_home), .captureStdout = true});
    bool survived = false;
    while (const auto line = child.ReadStdoutLine(30s)) {
        if (*line == kSurvived) {
            survived = true;
            break;
        }
    }
    ASSERT_TRUE(survived) << Log();

    const auto shown = WaitForWindow("^Velmora$");
    ASSERT_TRUE(shown) << "no error message";
    Screenshot("unexpected-error");
    EXPECT_EQ(VisibleWindows("^Velmora$").size(), 1u) << "one message for the three, not a pile of them";
    Focus(*shown);
    PressKey("Return");
    EXPECT_TRUE(vel::test::WaitForNoWindow("^Velmora$")) << "the message stays";
    EXPECT_FALSE(child.HasEnded()) << "the program ended";
}

}  // namespace
