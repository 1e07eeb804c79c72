#pragma once

// The main window of a logged-in agent against velmora-testserver, built in the test's own
// process: the German string tables and a private profile, the test server started (its log in
// the test's home), requests and web pages pointed at it, an agent logged in, the server's tour
// operators loaded, and the frame shown at the top left of the screen. The options say which of
// these steps a test leaves out; ArrangeAgent and ArrangeFrame take what a test adds of its own.
//
// Header only, like the rest of the gui support.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <wx/app.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

#include "application/OfferViewApp.h"
#include "application/ui/MainFrame.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/DreamReader.h"
#include "support/ChildProcess.h"
#include "support/LogLines.h"
#include "support/LoopbackAgent.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"
#include "gui/GridTestSupport.h"

namespace vel::test {

struct SLoggedInFrameOptions
{
    // Tests that type or click with xdotool are skipped where it is missing.
    bool needsXdotool = true;
    // The region table of the German market, as the login loads it.
    bool regions = true;
    // klurls.ini names the test server, so the web pages of the windows come from it too.
    bool pagesFromServer = true;
    // The request service sends to the test server with the built-in credential.
    bool requestsToServer = true;
    // The German agent of the minimal login answer (LogInGermanAgent), searching on the server.
    bool germanAgent = true;
    // The tour operators of the server's offers.
    bool operators = true;
    // The application's one drop-down of the name search, made after its main window.
    bool nameSearchDropDown = true;
    // The keyboard focus in the frame once it is shown (no window manager gives it).
    bool focus = false;
    wxSize size{1280, 900};
};

class LoggedInFrame : public ::testing::Test
{
protected:
    explicit LoggedInFrame(SLoggedInFrameOptions options = {})
        : m_options(options)
    { }

    void SetUp() override
    {
        if (m_options.needsXdotool && !ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        std::filesystem::create_directories(m_home.ConfigHome());
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        if (m_options.regions) {
            ASSERT_TRUE(LoadReferenceRegionTable("DE"));
        }

        m_server.emplace(TestServerProcess::SOptions{.logFile = ServerLogPath().string()});
        m_server->Start();
        if (m_options.pagesFromServer)
            WriteKlurls(m_home.DataHome(), m_server->Port());
        if (m_options.requestsToServer) {
            UseLoopbackServer(m_server->Port());
            SetBuiltInCredential(SDeploymentSettings{}.basicCredential);
        }
        if (m_options.germanAgent)
            LogInGermanAgent(m_app, L"/vr-scripts/api/search.php?VERSION=5");
        ASSERT_NO_FATAL_FAILURE(ArrangeAgent());
        if (m_options.operators) {
            ASSERT_TRUE(LoadServerTourOperators(m_app.MutableReferenceData().m_vaModel));
        }
        ASSERT_NO_FATAL_FAILURE(ArrangeApplication());

        m_frame = new CMainFrame();
        if (m_options.nameSearchDropDown)
            CDreamReader::CreateInstance(m_app.SearchContext());
        m_frame->SetPosition(wxPoint(0, 0));
        m_frame->SetSize(m_options.size);
        ASSERT_NO_FATAL_FAILURE(ArrangeFrame());
        m_frame->Show();
        ASSERT_TRUE(WaitUntilShown(*m_frame)) << "the main window did not come on the screen";
        if (m_options.focus) {
            ASSERT_NO_FATAL_FAILURE(FocusFrame());
        }
    }

    // Requests still on their way end before the frame goes, then the frame and the profile.
    void TearDown() override
    {
        if (m_frame != nullptr) {
            if (m_options.requestsToServer)
                EndRequests();
            if (m_options.nameSearchDropDown)
                CDreamReader::DestroyInstance();
            m_frame->SetQuestion([](UINT) { return IDYES; });
            m_frame->Destroy();
            m_frame = nullptr;
        }
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // Stops the requests on their way and waits until they have ended.
    static void EndRequests()
    {
        RequestThreadData(nullptr, false, false);
        RunLoopUntil([] { return !IsRequestRunning(); }, std::chrono::seconds(5));
    }

    // The test's own session and switches, after the standard agent and before the operators.
    virtual void ArrangeAgent() { }
    // What the application needs besides before its main window is made (settings, exports).
    virtual void ArrangeApplication() { }
    // The frame made and placed, not shown yet.
    virtual void ArrangeFrame() { }

    // Logs `user` of `agency` in at the test server and gives the application the session the
    // server knows (the server's jobs ask for one); the server's login answer.
    Json::Value LogInAtTheServer(const std::string& user, const std::string& password, const std::string& agency)
    {
        auto client = m_server->NewClient();
        client->set_basic_auth(user, password);
        const auto answer = client->Get("/vr-scripts/api/login.php?version=5.5.9.1937&agent=" + agency);
        Json::Value login;
        EXPECT_TRUE(answer) << "the test server gave no login answer";
        if (!answer)
            return login;
        std::string errors;
        EXPECT_TRUE(ParseJsonText(answer->body, login, errors)) << answer->body;
        const std::string sessionId = login["session"]["id"].asString();
        EXPECT_FALSE(sessionId.empty()) << answer->body;
        m_app.MutableAgent().SetSessionId(CString(Utf8ToWide(sessionId)));
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        return login;
    }

    // The keyboard's focus in the frame, once the X server has given it.
    void FocusFrame()
    {
        const auto window = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Velmora"});
        ASSERT_TRUE(window.has_value());
        RunTool("xdotool", {"windowfocus", "--sync", window->substr(0, window->find('\n'))});
        ASSERT_TRUE(RunLoopUntilHolds([this] { return HasTopLevelFocus(*m_frame); }, std::chrono::seconds(20)))
            << "the main window did not get the keyboard focus";
    }

    std::filesystem::path ServerLogPath() const { return m_home.Root() / "server.log"; }
    std::string ServerLog() const { return ReadWholeFile(ServerLogPath()); }

    // The first line of the server's log after `offset` that holds all of `parts`, once the
    // server has written one; the frame's events go on meanwhile.
    std::optional<std::string> ServerLineAfter(std::size_t offset, std::initializer_list<std::string> parts,
        std::chrono::milliseconds patience = std::chrono::seconds(10)) const
    {
        std::optional<std::string> found;
        RunLoopUntil([&] { return (found = FindLogLine(ServerLog(), offset, parts)).has_value(); }, patience);
        return found;
    }

    // The vacancy-check agent of the flow tests: a session whose offers answers carry the header
    // block of the filters, with the customer number the vacancy service accepts.
    void LogInTheVacancyAgent()
    {
        m_app.MutableSwitches().m_dwFeatures |= Feature0::OfferHeaderFilters;
        std::ifstream file(std::string(VEL_TEST_DATA_DIR) + "/login/minimal.json");
        Json::Value login;
        file >> login;
        login["country"] = "de";
        login["kid"] = 147110;
        login["cid"] = "CID-E2E";
        login["sub_agency"]["id"] = 7;
        login["agency"]["id"] = 3;
        login["features"][0] = Json::UInt(Feature0::OfferHeaderFilters);
        if (login["features"].size() < 2)
            login["features"][1] = 0;
        // The session id the fixture set stays the session's.
        login["session"]["id"] = WideToUtf8(m_app.Agent().SessionId().Std());
        m_app.MutableAgent().m_session.ParseLoginJson(login);
    }

    // What the server's pages logged (the test server's page log of `page`).
    std::string PageLog(const std::string& page) const
    {
        const auto answer = m_server->NewClient()->Get("/test/pagelog?page=" + page);
        return answer ? answer->body : std::string();
    }

    SLoggedInFrameOptions m_options;
    TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    std::optional<TestServerProcess> m_server;
    CMainFrame* m_frame = nullptr;
};

}  // namespace vel::test
