// The main window's keyboard road with real keys (xdotool under Xvfb): after a login the search
// bar's first field takes what the agent types, Tab runs from the bar through the result grids
// and back to the bar (Shift+Tab the other way), the page keys walk the customer tabs, and Enter
// searches in the view the agent worked in.
#include "application/ui/MainFrame.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <json/json.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "application/OfferViewApp.h"
#include "common/AppStrings.h"
#include "common/RequestService.h"
#include "common/WindowMessageIds.h"
#include "grids/ui/GridView.h"
#include "grids/ui/StdGrid.h"
#include "platform/Profile.h"
#include "platform/WindowMessages.h"
#include "platform/wx/WxConversions.h"
#include "platform/wx/WxMessagePump.h"
#include "search/SearchBarIds.h"
#include "search/ui/OfferDlgBarBase.h"
#include "shell/ui/ColourButton.h"
#include "shell/ui/TabDlgBar.h"
#include "support/ChildProcess.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/gui/XTools.h"

extern "C" unsigned long gdk_x11_window_get_xid(GdkWindow* window);

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::RunLoopUntil;

namespace {

// Where the focus is, as the agent sees it: the search bar, a result grid of a kind, elsewhere.
constexpr int kInBar = -1;
constexpr int kElsewhere = -2;
// A button over the grid of a kind.
constexpr int ButtonOf(int kind)
{
    return 10 + kind;
}

class MainFrameKeys : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!vel::test::ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        SetAppStringFolder(fs::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        fs::create_directories(m_home.ConfigHome());
        CProfile::OpenFile(m_home.ConfigHome() / "profile.sqlite");
        m_app.MutableProgram().m_strVersion = L"5.5.9.1937";
        m_app.MutableProgram().m_strLanguage = L"LANG_GERMAN";
        m_frame = new CMainFrame();
        m_frame->SetQuestion([](UINT) { return IDYES; });
        m_frame->SetPosition(wxPoint(0, 0));
        m_frame->SetSize(wxSize(1280, 900));
        m_frame->Show();
        ASSERT_TRUE(vel::test::WaitUntilShown(*m_frame));
        LogIn();
        m_frame->HandelLogin(SLoginResult{});
        vel::test::RunLoopUntilLaidOut();
        m_frame->Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
            event.Skip();
            const int place = PlaceOf(wxWindow::FindFocus());
            if (m_places.empty() || m_places.back() != place)
                m_places.push_back(place);
        });
    }

    void TearDown() override
    {
        if (m_frame != nullptr) {
            RequestThreadData(nullptr, false, false);
            RunLoopUntil([] { return !IsRequestRunning(); }, 5s);
            m_frame->Destroy();
        }
        wxTheApp->ProcessIdle();
        CProfile::Close();
    }

    // The login fixture's agent of the German market, as the login sequence leaves it.
    void LogIn()
    {
        Json::Value answer;
        std::istringstream in(
            vel::test::ReadFileBytes(fs::path(VEL_SOURCE_DIR) / "tests" / "data" / "login" / "complete.json"));
        in >> answer;
        answer["features"][0] = 0;
        answer["features"][1] = 0;
        answer["country"] = "de";
        m_app.MutableAgent().m_session.ParseLoginJson(answer);
        m_app.MutableAgent().m_strAgencyName = L"SONNE";
        m_app.MutableAgent().m_strUserName = L"jan.meier";
        m_app.MutableAgent().m_strCountry = L"DE";
        m_app.MutableSwitches().m_dwFeatures = 0;
    }

    int PlaceOf(const wxWindow* window) const
    {
        if (window == nullptr)
            return kElsewhere;
        if (m_frame->Bars().GetCurrentBar()->IsDescendant(const_cast<wxWindow*>(window)))
            return kInBar;
        for (int kind = 0; kind <= 4; ++kind) {
            CStdGrid* grid = m_frame->GetGrid(kind);
            if (grid != nullptr && (grid == window || grid->IsDescendant(const_cast<wxWindow*>(window))))
                return kind;
            if (grid != nullptr && dynamic_cast<const CVRColorButton*>(window) != nullptr &&
                window->GetParent() == grid->GetParent())
                return ButtonOf(kind);
        }
        return kElsewhere;
    }

    // xdotool's commands on the frame's window while the wx loop runs.
    void Keys(const std::vector<std::vector<std::string>>& commands)
    {
        const std::string xid =
            std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(m_frame->GetHandle()))));
        std::atomic<bool> done{false};
        std::thread input([&] {
            vel::test::RunTool("xdotool", {"windowfocus", "--sync", xid});
            for (const auto& command : commands)
                vel::test::RunTool("xdotool", command);
            done = true;
        });
        RunLoopUntil([&] { return done.load(); }, 60s);
        input.join();
        vel::test::RunLoopUntilInputHandled();  // the last key events arrive
    }

    static std::vector<std::vector<std::string>> Presses(const std::string& key, int count)
    {
        return std::vector<std::vector<std::string>>(static_cast<std::size_t>(count), {"key", "--delay", "30", key});
    }

    std::string SelectedTabLabel() const
    {
        CString label;
        m_frame->Bars().GetTabStrip()->GetTabText(label, m_frame->Bars().GetTabStrip()->GetCurSel());
        label.Trim();
        return ToWx(label).utf8_string();
    }

    vel::test::TempHome m_home;
    COfferViewApp m_app;
    CWxMessagePump m_pump;
    CMainFrame* m_frame = nullptr;
    std::vector<int> m_places;
};

TEST_F(MainFrameKeys, AfterTheLoginWhatTheAgentTypesGoesIntoTheSearchBarsFirstField)
{
    Keys({});  // the window takes the keyboard of the display
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    ASSERT_NE(field, nullptr) << "no field has the focus after the login";
    EXPECT_EQ(PlaceOf(field), kInBar);
    EXPECT_TRUE(field->IsEmpty());

    Keys({{"type", "--delay", "40", "HAM"}});
    EXPECT_EQ(field->GetValue(), wxString("HAM"));
    vel::test::Screenshot("main-frame-typed-after-login");
}

TEST_F(MainFrameKeys, TabRunsFromTheBarThroughTheGridsAndBackAndShiftTabTheOtherWay)
{
    ASSERT_EQ(PlaceOf(wxWindow::FindFocus()), kInBar);
    // The bar has far fewer than 60 controls: Tab leaves it, visits the regions, hotels and
    // offers grids in that order and comes back to the bar; Shift+Tab goes the other way.
    // The regions view's search button that can be pressed follows its grid.
    for (const auto& [key, expected] : {std::pair{"Tab", std::vector<int>{kInBar, 0, ButtonOf(0), 1, 2, kInBar}},
             std::pair{"shift+Tab", std::vector<int>{kInBar, 2, 1, ButtonOf(0), 0, kInBar}}}) {
        SCOPED_TRACE(key);
        m_places.clear();
        Keys(Presses(key, 60));
        ASSERT_GE(m_places.size(), expected.size()) << "the keys never left the search bar";
        EXPECT_EQ(std::vector<int>(m_places.begin(), m_places.begin() + static_cast<long>(expected.size())), expected);
    }
}

// Enter in the search bar presses the search button of the result view the agent last worked in
// when that button can be pressed, else the regions view's; Enter with the keyboard in a grid
// searches nothing.
TEST_F(MainFrameKeys, EnterSearchesInTheActiveViewWhenItCanElseInTheRegionsView)
{
    std::vector<int> pressed;  // the grid kinds whose search button was pressed
    for (int kind : {0, 1}) {
        CGridView* view = m_frame->Workspaces().GetGridView(kind, FALSE);
        ASSERT_NE(view, nullptr) << kind;
        view->Bind(wxEVT_BUTTON, [&pressed, kind](wxCommandEvent& event) {
            if (event.GetId() != CGridView::IdRefresh) {
                event.Skip();
                return;
            }
            pressed.push_back(kind);
        });
    }
    wxWindow* field = m_frame->Bars().GetCurrentBar()->FindWindow(BarId::DepartureAirports);
    wxWindow* hotels = m_frame->GetGrid(1);
    ASSERT_TRUE(field != nullptr && hotels != nullptr);
    Keys({});  // the window takes the keyboard of the display
    const auto focus = [](wxWindow* window) {
        window->SetFocus();
        return RunLoopUntil(
            [window] {
                wxWindow* now = wxWindow::FindFocus();
                return now != nullptr && (now == window || window->IsDescendant(now));
            },
            3s);
    };
    const auto enterFrom = [&](wxWindow* window) {
        pressed.clear();
        EXPECT_TRUE(focus(window));
        m_frame->TriggerSearchOnEnter();
        vel::test::RunLoopUntilLaidOut();  // the posted press arrives
        return pressed;
    };

    // The Return key in the bar, no view worked in yet: the regions view.
    ASSERT_TRUE(focus(field));
    Keys({{"key", "Return"}});
    EXPECT_EQ(pressed, std::vector<int>{0});

    // The hotels view was worked in, but its search button waits for a first hotel search.
    ASSERT_TRUE(focus(hotels));
    EXPECT_EQ(enterFrom(field), std::vector<int>{0});
    m_frame->Workspaces().GetGridView(1, FALSE)->GetButton(CGridView::IdRefresh)->Enable(true);
    EXPECT_EQ(enterFrom(field), std::vector<int>{1});
    EXPECT_EQ(enterFrom(hotels), std::vector<int>{}) << "Enter in a grid is the grid's";
}

// F6 and Shift+F6 go from pane to pane (the bar and the grids) in one press each, wherever in
// the bar the keyboard is; a grid's buttons that can be pressed come after it on the Tab road.
TEST_F(MainFrameKeys, FSixWalksThePanesAndTheGridsButtonsAreOnTheTabRoad)
{
    Keys({});                 // the window takes the keyboard of the display
    Keys(Presses("Tab", 2));  // somewhere inside the bar, not its first field
    ASSERT_EQ(PlaceOf(wxWindow::FindFocus()), kInBar);
    for (const auto& [key, expected] : {std::pair{"F6", std::vector<int>{0, 1, 2, kInBar}},
             std::pair{"shift+F6", std::vector<int>{2, 1, 0, kInBar}}}) {
        SCOPED_TRACE(key);
        std::vector<int> reached;
        for (std::size_t press = 0; press < expected.size(); ++press) {
            Keys({{"key", key}});
            reached.push_back(PlaceOf(wxWindow::FindFocus()));
        }
        EXPECT_EQ(reached, expected);
    }

    CGridView* hotels = m_frame->Workspaces().GetGridView(1, FALSE);
    ASSERT_NE(hotels, nullptr);
    CVRColorButton* refresh = hotels->GetButton(CGridView::IdRefresh);
    ASSERT_NE(refresh, nullptr);
    refresh->Enable(true);
    Keys({{"key", "F6"}, {"key", "F6"}, {"key", "Tab"}});
    EXPECT_EQ(PlaceOf(wxWindow::FindFocus()), ButtonOf(1)) << "Tab from the hotels grid goes to its search button";
    Keys({{"key", "F6"}});
    EXPECT_EQ(PlaceOf(wxWindow::FindFocus()), 2) << "F6 from a grid's button goes on to the next grid";
    vel::test::Screenshot("main-frame-grid-button-focused");
}

// A tab made by Ctrl+N takes what the agent types right after its name: its bar's first field
// has the keyboard, not a control of the workspace left.
TEST_F(MainFrameKeys, ATabMadeByCtrlNTakesWhatTheAgentTypes)
{
    Keys({});
    // The agent worked in the hotels grid of the first tab.
    m_frame->GetGrid(1)->GetGridWindow()->SetFocus();
    ASSERT_TRUE(RunLoopUntil([this] { return PlaceOf(wxWindow::FindFocus()) == 1; }, 3s));
    const int tabs = m_frame->Bars().GetTabStrip()->GetTabCount();
    // Ctrl+N's name balloon hands the name on as the main window's message.
    const CString name = L"Meier";
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENCUSTOMERTAB, 1, reinterpret_cast<LPARAM>(&name));
    ASSERT_EQ(m_frame->Bars().GetTabStrip()->GetTabCount(), tabs + 1);
    vel::test::RunLoopUntilLaidOut();
    Keys({{"type", "--delay", "40", "MUC"}});
    auto* field = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
    ASSERT_NE(field, nullptr) << "no field has the focus in the new tab";
    EXPECT_EQ(PlaceOf(field), kInBar);
    EXPECT_EQ(field->GetValue(), wxString("MUC"));
}

// F10 opens the bar's first menu on its first item: Return takes it at once.
TEST_F(MainFrameKeys, FTenOpensTheFirstMenuOnItsFirstItem)
{
    wxMenuBar* bar = m_frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->GetMenuCount(), 0u);
    GtkWidget* first = bar->GetMenu(0)->m_menu;
    Keys({});
    Keys({{"key", "F10"}});
    GtkWidget* selected = nullptr;
    EXPECT_TRUE(RunLoopUntil(
        [&] {
            selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(first));
            return selected != nullptr;
        },
        5s));
    if (selected != nullptr) {
        GList* items = gtk_container_get_children(GTK_CONTAINER(first));
        EXPECT_EQ(selected, items->data);
        g_list_free(items);
    }
    vel::test::Screenshot("main-frame-f10-menu");
    Keys({{"key", "Escape"}, {"key", "Escape"}});
}

TEST_F(MainFrameKeys, ThePageKeysWalkTheCustomerTabsAroundPastTheAddTab)
{
    const CString name = L"Meier";
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENCUSTOMERTAB, 1, reinterpret_cast<LPARAM>(&name));
    vel::test::RunLoopUntilLaidOut();
    ASSERT_EQ(SelectedTabLabel(), "Meier");

    std::vector<std::string> chosen;
    for (const char* key : {"ctrl+Page_Up", "ctrl+Tab", "ctrl+Tab", "ctrl+shift+Tab", "ctrl+Page_Down"}) {
        Keys({{"key", key}});
        chosen.push_back(SelectedTabLabel());
    }
    // The login's web tab "Kampagnen" stands first: the keys wrap around from the last customer
    // to it and back, past the add tab.
    EXPECT_EQ(chosen, (std::vector<std::string>{"Kunde 1", "Meier", "Kampagnen", "Meier", "Kampagnen"}));
}

// A web tab that opens and is selected (the settings page, a page's tab) leaves the keyboard
// with the frame: the page keys go on at once, without a click into the page first.
TEST_F(MainFrameKeys, ThePageKeysLeaveAWebTabRightAfterItOpened)
{
    const std::string before = SelectedTabLabel();
    // The strip's settings button asks the main window for the settings tab.
    PostMessage(m_frame->GetSafeHwnd(), UM_OPENSETTINGS, 0, 0);
    ASSERT_TRUE(RunLoopUntil([&] { return SelectedTabLabel() != before; }, 5s));
    const std::string settings = SelectedTabLabel();
    RunLoopUntil([] { return false; }, 1500ms);  // the page loads and may take the focus
    Keys({{"key", "ctrl+Page_Up"}});
    EXPECT_NE(SelectedTabLabel(), settings) << "Ctrl+PageUp did nothing in the new web tab";

    // A page's web tab, opened behind the current tab, reached by the page keys and left again.
    const CString values[2] = {L"http://127.0.0.1:9/page.html", L"Seite"};
    SendMessage(m_frame->GetSafeHwnd(), UM_OPENWEBTAB, reinterpret_cast<WPARAM>(values), 0);
    vel::test::RunLoopUntilLaidOut();
    for (int step = 0; step < 8 && SelectedTabLabel() != "Seite"; ++step)
        Keys({{"key", "ctrl+Page_Down"}});
    ASSERT_EQ(SelectedTabLabel(), "Seite");
    RunLoopUntil([] { return false; }, 1500ms);
    Keys({{"key", "ctrl+Page_Up"}});
    EXPECT_NE(SelectedTabLabel(), "Seite") << "Ctrl+PageUp did nothing in the page's web tab";
}

}  // namespace
