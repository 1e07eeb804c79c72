#pragma once

// The main window of a logged-in agent against velmora-testserver, built in the test's own
// process: the German string tables and a private profile, the test server started (its log in
// the test's home), requests and web pages pointed at it, an agent logged in, the server's tour
// operators loaded, and the frame shown at the top left of the screen. The options say which of
// these steps a test leaves out; ArrangeAgent and ArrangeFrame take what a test adds of its own.
// The home, the profile, the frame and its tear-down are FrameInHome's. The flow tests' steps in
// the frame are here too: its grids and bar, clicks and keys through xdotool, a search down to
// the offers, and the server's log since a mark.
//
// Header only, like the rest of the gui support.

#include <gtest/gtest.h>
#include <httplib.h>
#include <json/json.h>
#include <wx/app.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "application/OfferViewApp.h"
#include "application/ui/MainFrame.h"
#include "common/AppStrings.h"
#include "common/DeploymentSettings.h"
#include "common/RequestService.h"
#include "common/SwitchBits.h"
#include "grids/HotelColumns.h"
#include "grids/RegionColumns.h"
#include "grids/ui/GridView.h"
#include "grids/ui/GridView2.h"
#include "grids/ui/GridView3.h"
#include "export/ui/MaskeView.h"
#include "net/JsonText.h"
#include "platform/CodePage.h"
#include "platform/Profile.h"
#include "platform/wx/WxMessagePump.h"
#include "search/ui/DreamReader.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBar.h"
#include "support/ChildProcess.h"
#include "support/LogLines.h"
#include "support/LoopbackAgent.h"
#include "support/ServerTourOperators.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/FrameInHome.h"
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

class LoggedInFrame : public FrameInHome
{
protected:
    explicit LoggedInFrame(SLoggedInFrameOptions options = {})
        : FrameInHome({.needsXdotool = options.needsXdotool,
              .questionHook = false,
              .loginHook = false,
              .place = wxRect(wxPoint(0, 0), options.size),
              .waitUntilShown = true,
              .endRequests = options.requestsToServer})
        , m_options(options)
    { }

    void SetUp() override
    {
        FrameInHome::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (m_options.focus) {
            ASSERT_NO_FATAL_FAILURE(FocusFrame());
        }
    }

    // The region table, the test server with its log in the home, the pages and requests pointed
    // at it, the agent and the operators.
    void ArrangeHome() override
    {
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
    }

    void FrameMade() override
    {
        if (m_options.nameSearchDropDown)
            CDreamReader::CreateInstance(m_app.SearchContext());
    }

    void FrameGoing() override
    {
        if (m_options.nameSearchDropDown)
            CDreamReader::DestroyInstance();
    }

    // The test's own session and switches, after the standard agent and before the operators.
    virtual void ArrangeAgent() { }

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

    // The server's log after its first `mark` bytes.
    std::string ServerLogSince(std::size_t mark) const
    {
        const std::string log = ServerLog();
        return mark < log.size() ? log.substr(mark) : std::string();
    }

    CStdGrid& Grid(int kind) { return *m_frame->GetGrid(kind); }
    // The program's own booking mask of the first workspace that shows one; none without.
    CMaskeView* FirstMaskView() const
    {
        for (int i = 0; i < m_frame->Workspaces().GetWorkspaceCount(); ++i) {
            if (CMaskeView* mask = m_frame->Workspaces().GetWorkspace(i).pMaskView)
                return mask;
        }
        return nullptr;
    }
    CGridView2& Hotels() { return dynamic_cast<CGridView2&>(Grid(GridKind::Hotels)); }
    CGridView3& Offers() { return dynamic_cast<CGridView3&>(Grid(GridKind::Offers)); }
    COfferDlgBar& Bar() { return *m_frame->Bars().GetMainBar(); }
    wxWindow& Control(int id) { return *Bar().FindWindow(id); }

    // Each step of a search waits as long as a sanitizer build on a loaded machine needs.
    static constexpr std::chrono::seconds kSearchWait{30};

    // A search down to the offers of the first hotel in the first region, without the input
    // devices: the regions view's search button as Enter in the bar presses it, then the clicks
    // the grids take; it returns once the offers are in and no request is on its way.
    void SearchOffers()
    {
        const std::size_t mark = ServerLog().size();
        wxCommandEvent search(wxEVT_BUTTON, CGridView::IdRefresh);
        m_frame->Workspaces().GetGridView(GridKind::Regions, FALSE)->GetEventHandler()->ProcessEvent(search);
        ASSERT_TRUE(RunLoopUntil([&] { return Grid(GridKind::Regions).Model().GetRowCount() > 0; }, kSearchWait))
            << "the regions grid stays empty: " << ServerLogSince(mark);
        Grid(GridKind::Regions).SimulateClick(1, RegionCol::ColRegion);
        ASSERT_TRUE(RunLoopUntil([&] { return Hotels().Model().GetRowCount() > 1; }, kSearchWait))
            << "no hotels: " << ServerLogSince(mark);
        Hotels().SimulateClick(1, HotelCol::Name);
        ASSERT_TRUE(
            RunLoopUntil([&] { return Offers().Model().GetRowCount() >= 2 && !IsRequestRunning(); }, kSearchWait))
            << "no offers: " << ServerLogSince(mark);
    }

    // The same search as the agent makes it: a click in the bar's departure field, Enter, a click
    // on the first region and on the first hotel; it returns once two offers are in.
    void SearchOffersByInput()
    {
        const std::size_t mark = ServerLog().size();
        ClickOn(BarId::DepartureAirports);
        Xdotool({"key", "Return"});
        const CGridModel& regions = Grid(GridKind::Regions).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return regions.GetRowCount() > 0; }, std::chrono::seconds(10)))
            << "the regions grid stays empty: " << ServerLogSince(mark);
        ClickCell(GridKind::Regions, 1, 1);
        const CGridModel& hotels = Grid(GridKind::Hotels).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return hotels.GetRowCount() > 0; }, std::chrono::seconds(10)))
            << "the hotels grid stays empty: " << ServerLogSince(mark);
        ClickCell(GridKind::Hotels, 1, HotelCol::Name);
        const CGridModel& offers = Grid(GridKind::Offers).Model();
        ASSERT_TRUE(RunLoopUntil([&] { return offers.GetRowCount() >= 2; }, std::chrono::seconds(10)))
            << "the offers grid stays short: " << ServerLogSince(mark);
    }

    // Runs xdotool with `arguments` and the loop until the program has handled what it typed.
    static void Xdotool(std::vector<std::string> arguments)
    {
        ASSERT_TRUE(RunTool("xdotool", std::move(arguments)).has_value());
        ASSERT_TRUE(RunLoopUntilInputHandled());
    }

    // A click of the mouse on the middle of the bar's control `id`, where it is on the screen.
    void ClickOn(int id)
    {
        ASSERT_TRUE(RunLoopUntilLaidOut());
        const wxRect rect = Control(id).GetScreenRect();
        Xdotool(
            {"mousemove", "--sync", std::to_string(rect.x + rect.width / 2), std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "1"});
    }

    // A click (two with `twice`) on the cell of grid `kind`, scrolled into view first; row 0 is
    // the header.
    void ClickCell(int kind, int row, int col, bool twice = false)
    {
        CStdGrid& grid = Grid(kind);
        if (row > 0)
            grid.ScrollRowIntoView(row);
        ASSERT_TRUE(RunLoopUntilLaidOut());
        const wxRect rect = grid.GetCellRectScreen(row, col);
        Xdotool({"mousemove", "--sync", std::to_string(rect.x + std::min(rect.width / 2, 20)),
            std::to_string(rect.y + rect.height / 2)});
        Xdotool({"click", "--repeat", twice ? "2" : "1", "--delay", "80", "1"});
    }

    // Keys pressed from a second thread while this one runs the loop, for keys that open a menu
    // or a modal window (PressKeysFromThread).
    static void KeysFromThread(const std::vector<std::string>& keys)
    {
        EXPECT_TRUE(PressKeysFromThread(keys)) << "the keys were not all handled";
    }

    // Clicks the bar's control `id` and types `text` into it once it has the focus.
    void TypeInto(int id, const std::string& text)
    {
        ClickOn(id);
        ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &Control(id); }, std::chrono::seconds(2)));
        // Letters beyond ASCII go in as the agent without such a key types them: GTK's unicode
        // entry (Ctrl+Shift+U, the code, space). xdotool's own way binds a spare key for a moment
        // and the toolkit may read the key after it was unbound.
        const wxString wide = wxString::FromUTF8(text);
        std::string ascii;
        auto flush = [&] {
            if (!ascii.empty())
                Xdotool({"type", "--delay", "40", ascii});
            ascii.clear();
        };
        for (const wxUniChar ch : wide) {
            if (ch.GetValue() < 0x80) {
                ascii += static_cast<char>(ch.GetValue());
                continue;
            }
            flush();
            char code[16];
            std::snprintf(code, sizeof code, "%x", static_cast<unsigned>(ch.GetValue()));
            Xdotool({"key", "ctrl+shift+u"});
            Xdotool({"type", "--delay", "40", code});
            Xdotool({"key", "space"});
        }
        flush();
    }

    // The login record of the vacancy-check agent: a session whose offers answers carry the
    // header block of the filters, with the customer number the vacancy service accepts, and the
    // session id the fixture set. `features1` is the account's second feature word.
    Json::Value VacancyAgentLogin(unsigned features1 = 0)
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
        login["features"][1] = Json::UInt(features1);
        login["session"]["id"] = WideToUtf8(m_app.Agent().SessionId().Std());
        return login;
    }

    // The vacancy-check agent of the flow tests.
    void LogInTheVacancyAgent() { m_app.MutableAgent().m_session.ParseLoginJson(VacancyAgentLogin()); }

    // What the server's pages logged (the test server's page log of `page`).
    std::string PageLog(const std::string& page) const
    {
        const auto answer = m_server->NewClient()->Get("/test/pagelog?page=" + page);
        return answer ? answer->body : std::string();
    }

    SLoggedInFrameOptions m_options;
    std::optional<TestServerProcess> m_server;
};

}  // namespace vel::test
