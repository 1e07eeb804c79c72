// velmain going on where something went wrong: a profile that is damaged at the start, and
// event handlers that throw.
//
// The damaged profile: the real velmain under a fresh home against velmora-testserver, typed
// into with xdotool as in LoginDialogTest.cpp. The handlers that throw: this test program in a
// child mode runs velmain's wx application (without its start-up) and throws from the three
// kinds of handler wx calls.
//
// VEL_SCREENSHOT_DIR, when set, receives pictures of the screen at the interesting moments.
#include "app/AppStrings.h"
#include "app/ui/VelmainApp.h"
#include "platform/Profile.h"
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
using vel::test::RunTool;
using vel::test::Screenshot;
using vel::test::TempHome;
using vel::test::TestServerProcess;

namespace {

// The fixtures' agent (server/data/login/README.md).
constexpr const char* kAgency = "SONNE";
constexpr const char* kUser = "jan.meier";
constexpr const char* kPassword = "Sommer-2024";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// ---------------------------------------------------------------- X tools

struct SWindow
{
    std::string id;
    int width = 0;
    int height = 0;
};

// The visible windows whose title matches `pattern` (a regular expression), with their sizes.
std::vector<SWindow> VisibleWindows(const std::string& pattern)
{
    std::vector<SWindow> windows;
    const auto found = RunTool("xdotool", {"search", "--onlyvisible", "--name", pattern}, 5s);
    std::istringstream ids(found.value_or(""));
    for (std::string id; std::getline(ids, id);) {
        SWindow window{id};
        std::istringstream lines(RunTool("xdotool", {"getwindowgeometry", "--shell", id}).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("WIDTH="))
                window.width = std::atoi(line.c_str() + 6);
            else if (line.starts_with("HEIGHT="))
                window.height = std::atoi(line.c_str() + 7);
        }
        windows.push_back(window);
    }
    return windows;
}

// The first of the visible windows matching `pattern` that `accept` takes, once there is one.
template <class Accept>
std::optional<SWindow> WaitForWindow(
    const std::string& pattern, Accept accept, std::chrono::milliseconds patience = 30s)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const SWindow& window : VisibleWindows(pattern)) {
            if (accept(window))
                return window;
        }
        std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
}

std::optional<SWindow> WaitForWindow(const std::string& pattern, std::chrono::milliseconds patience = 30s)
{
    return WaitForWindow(
        pattern, [](const SWindow&) { return true; }, patience);
}

// A message box: far smaller than the main window, which fills the screen.
bool IsMessageBox(const SWindow& window)
{
    return window.width > 0 && window.width < 900 && window.height < 700;
}

void Focus(const SWindow& window)
{
    RunTool("xdotool", {"windowfocus", "--sync", window.id});
}

void TypeKeys(const std::string& text)
{
    RunTool("xdotool", {"type", "--delay", "25", text});
}

void PressKey(const std::string& key)
{
    RunTool("xdotool", {"key", key});
}

std::vector<std::pair<std::string, std::optional<std::string>>> QuietDesktop(const TempHome& home)
{
    const std::string noBus = "unix:path=" + (home.Root() / "no-bus").string();
    return {{"DBUS_SESSION_BUS_ADDRESS", noBus}, {"NO_AT_BRIDGE", "1"}, {"GSETTINGS_BACKEND", "memory"}};
}

class VelmainRecovery : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
    }

    fs::path LogFile() const { return m_home.DataHome() / "Korvell" / "Velmora" / "Application.log"; }
    std::string Log() const { return ReadFile(LogFile()); }

    TempHome m_home;
};

// ---------------------------------------------------------------- a damaged profile

TEST_F(VelmainRecovery, ADamagedProfileIsKeptAsideTheAgentIsToldAndTheLoginWorks)
{
    TestServerProcess server;
    server.Start();
    const fs::path data = m_home.DataHome() / "Korvell" / "Velmora";
    fs::create_directories(data);
    std::ofstream(data / "klurls.ini") << "to_backend_base=http://127.0.0.1:" << server.Port() << "/\n";
    // Made as `mkdir -p` makes it, readable for all; the profile must not be.
    const fs::path folder = m_home.ConfigHome() / "Korvell GmbH" / "Velmora";
    fs::create_directories(folder);
    const fs::path profile = folder / "profile.sqlite";
    const std::string damaged = RandomBytes(8192);
    std::ofstream(profile, std::ios::binary) << damaged;

    ChildProcess velmain(fs::path(VEL_BIN_DIR) / "velmain", {.environment = QuietDesktop(m_home)});
    const auto told = WaitForWindow("^Velmora$", IsMessageBox);
    ASSERT_TRUE(told) << "the agent was not told of the damaged profile";
    Screenshot("damaged-profile-told");
    EXPECT_TRUE(VisibleWindows("^Anmeldung").empty()) << "the message comes before the login";
    Focus(*told);
    PressKey("Return");

    const auto dialog = WaitForWindow("^Anmeldung");
    ASSERT_TRUE(dialog) << "no login dialog after the message";
    Focus(*dialog);
    TypeKeys(kUser);
    PressKey("Tab");
    TypeKeys(kPassword);
    PressKey("Tab");
    TypeKeys(kAgency);
    PressKey("Return");
    ASSERT_TRUE(WaitForWindow("SONNE / jan\\.meier$")) << "the login did not complete on the fresh profile";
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
    std::this_thread::sleep_for(500ms);
    EXPECT_TRUE(VisibleWindows("^Velmora$").empty());
    EXPECT_FALSE(child.HasEnded()) << "the program ended";
}

}  // namespace
