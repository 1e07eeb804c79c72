#pragma once

// The real velmain of a test against velmora-testserver under the test's private home: the
// server started with its log in the home and the program's pages pointed at it, velmain started
// and an agent logged in through its login dialog, and the two logs as a test reads them. A
// fixture takes it beside its ::testing::Test base (a parameterised one as well) and calls
// StartServer from its SetUp.
//
// Header only, like the rest of the gui support.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/LogLines.h"
#include "support/Patience.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/VelmainProgram.h"

namespace vel::test {

// An agent of the server's fixtures as the login dialog takes it, and the main window's title
// once it is logged in.
struct SVelmainAgent
{
    const char* user;
    const char* password;
    const char* agency;
    std::string title;
};

inline const SVelmainAgent kDemoAgent{kDemoUser, kDemoPassword, kDemoAgency, kDemoAgentTitle};
inline const SVelmainAgent kFixtureAgent{kFixtureUser, kFixturePassword, kFixtureAgency, kFixtureAgentTitle};

class VelmainRun
{
protected:
    // The test server up with its log in the home, and klurls.ini naming it. Without xdotool
    // nothing can be typed into velmain: the test is skipped (the caller's SetUp returns when
    // ::testing::Test::IsSkipped()).
    void StartServer()
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        m_server.emplace(TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        WriteKlurls(m_home.DataHome(), m_server->Port());
    }

    // The main window's place, size and main sash in the profile velmain reads, so that the
    // grids' rows lie where a test clicks whatever the screen (the sash would otherwise follow
    // the screen's width).
    void PlaceMainWindow(int width, int height, int mainSash) const
    {
        std::filesystem::create_directories(ProfileFolder(m_home));
        CProfile profile(ProfileFile(m_home));
        profile.WriteString(L"DESIGN", L"WINDOWPOS",
            CString(L"0 0 " + std::to_wstring(width) + L" " + std::to_wstring(height) + L" 1"));
        profile.WriteInt(L"DESIGN", L"MAINSPLITTER", mainSash);
    }

    void StopVelmain()
    {
        if (m_velmain)
            m_velmain->Stop();
    }

    std::filesystem::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    std::string ServerLog() const { return ReadWholeFile(ServerLogPath()); }
    std::string Log() const { return ReadWholeFile(ApplicationLog(m_home)); }

    // Whether the program's log shows `text` after its first `offset` bytes, within `patience`.
    bool WaitForLogAfter(std::size_t offset, const std::string& text,
        std::chrono::milliseconds patience = std::chrono::seconds(20)) const
    {
        return vel::test::WaitForLogAfter(m_home, offset, text, patience);
    }

    // Whether the server's log shows `text` after its first `offset` bytes, within `patience`.
    bool WaitForServerAfter(std::size_t offset, const std::string& text,
        std::chrono::milliseconds patience = std::chrono::seconds(20)) const
    {
        return WaitForFileText(ServerLogPath(), text, offset, patience);
    }

    // The first line of the server's log after `offset` that holds all of `parts`, once there is one.
    std::optional<std::string> ServerLineAfter(std::size_t offset, std::initializer_list<std::string> parts,
        std::chrono::milliseconds patience = std::chrono::seconds(20)) const
    {
        std::optional<std::string> found;
        PollUntil([&] { return (found = FindLogLine(ServerLog(), offset, parts)).has_value(); }, patience);
        return found;
    }

    // Starts velmain and logs `agent` in through its login dialog (the picture of the typed
    // dialog named `loginShot`); returns once the login has ended and the main window names the
    // agent (m_frame).
    void StartAndLogIn(const SVelmainAgent& agent, const std::string& loginShot)
    {
        const std::size_t mark = Log().size();
        m_velmain.emplace(StartVelmain(m_home));
        const auto dialog = WaitForWindow(kLoginDialogTitle);
        ASSERT_TRUE(dialog) << "no login dialog\n" << Log().substr(mark);
        TypeLogin(*dialog, agent.user, agent.password, agent.agency, loginShot);
        // The frame's set-up for the agent runs on after the title changed, to the end of the login.
        ASSERT_TRUE(WaitForLogAfter(mark, "Ende HandelLogin", std::chrono::seconds(30))) << "the login did not end\n"
                                                                                         << Log().substr(mark);
        const auto frame = WaitForWindow(agent.title);
        ASSERT_TRUE(frame) << "the main window does not name the agent\n" << Log().substr(mark);
        m_frame = *frame;
    }

    TempHome m_home;
    std::optional<TestServerProcess> m_server;
    std::optional<ChildProcess> m_velmain;
    SWindow m_frame;
};

}  // namespace vel::test
