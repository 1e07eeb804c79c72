// What a screen reader finds in the real velmain: the AT-SPI tree of the login dialog and of the
// main window after the demo agent's search, read over at-spi2-core's accessibility bus the way
// Orca reads it, and the events the offers grid and the tab strips send when the agent moves in
// them.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "application/ApplicationStringIds.h"
#include "common/AppStrings.h"
#include "common/TextHelpers.h"
#include "grids/GridsStringIds.h"
#include "net/NetStringIds.h"
#include "search/SearchStringIds.h"
#include "shell/ShellStringIds.h"
#include "tags/TagsStringIds.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/ShippedStrings.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/AccessibilityTree.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/XTools.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using vel::test::AccessibleRef;
using vel::test::ChildProcess;
using vel::test::SAccessibleNode;

namespace {

// The window's place and size and its main sash, so that the grids' rows lie where the steps
// click whatever the screen.
constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kMainSash = 640;
constexpr std::pair<int, int> kRegionsRefresh{582, 253 + vel::test::kDemoBarTagLine};
constexpr std::pair<int, int> kFirstRegion{60, 293 + vel::test::kDemoBarTagLine};
constexpr std::pair<int, int> kFirstHotel{731, 293 + vel::test::kDemoBarTagLine};
constexpr std::pair<int, int> kFirstOffer{250, 600 + vel::test::kDemoBarTagLine};

std::string Text(UINT id)
{
    vel::test::ShippedStrings strings;
    CString text = LoadAppText(id);
    text.Replace(L"&", L"");
    text.Trim();
    text.TrimRight(L':');
    std::string utf8;
    WStringToUtf8(std::wstring(text.GetString()), utf8);
    return utf8;
}

// What a label says without its closing colon.
std::string WithoutColon(std::string label)
{
    while (!label.empty() && (label.back() == ':' || label.back() == ' '))
        label.pop_back();
    return label;
}

// The text of a name with one "%d" in it.
std::string Numbered(UINT id, int number)
{
    vel::test::ShippedStrings strings;
    CString text;
    text.Format(LoadAppText(id).GetString(), number);
    std::string utf8;
    WStringToUtf8(std::wstring(text.GetString()), utf8);
    return utf8;
}

// The controls an agent reaches by Tab that a screen reader could not name.
std::vector<SAccessibleNode> UnnamedControls(const std::vector<SAccessibleNode>& nodes)
{
    std::vector<SAccessibleNode> unnamed;
    for (const SAccessibleNode& node : nodes)
        if (node.focusable && node.showing && node.name.empty())
            unnamed.push_back(node);
    return unnamed;
}

// The objects of the showing part of the tree only: a hidden page's controls are no reader's.
// WebKit's sockets, through which a page's document is reached, never say they show.
std::vector<SAccessibleNode> ShowingTree(const AccessibleRef& root)
{
    return vel::test::ReadTree(root, [](const SAccessibleNode& node) {
        return node.showing || node.depth <= 1 || node.role == "filler" || node.role == "scroll pane";
    });
}

struct STableRead
{
    int rows = 0;
    int columns = 0;
    std::vector<std::string> headers;
    std::vector<std::string> firstRow;
};

STableRead ReadTable(AtspiAccessible* object)
{
    STableRead read;
    AtspiTable* table = atspi_accessible_get_table_iface(object);
    if (table == nullptr)
        return read;
    read.rows = atspi_table_get_n_rows(table, nullptr);
    read.columns = atspi_table_get_n_columns(table, nullptr);
    for (int column = 0; column < read.columns; ++column) {
        AccessibleRef header = vel::test::Adopt(atspi_table_get_column_header(table, column, nullptr));
        read.headers.push_back(header ? vel::test::NameOf(header.get()) : std::string("<none>"));
        AccessibleRef cell = vel::test::Adopt(atspi_table_get_accessible_at(table, 0, column, nullptr));
        read.firstRow.push_back(cell ? vel::test::NameOf(cell.get()) : std::string("<none>"));
    }
    g_object_unref(table);
    return read;
}

std::string Describe(const STableRead& table)
{
    std::string text = std::to_string(table.rows) + " rows x " + std::to_string(table.columns) + " columns:";
    for (std::size_t column = 0; column < table.headers.size(); ++column)
        text += " [" + table.headers[column] + " = " + table.firstRow[column] + "]";
    return text;
}

class AccessibilityTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!ChildProcess::FindInPath("xdotool"))
            GTEST_SKIP() << "xdotool is not installed";
        std::string why;
        m_bus = vel::test::AccessibilityBus::Shared(why);
        ASSERT_NE(m_bus, nullptr) << why;
        m_server.Start();
        vel::test::WriteKlurls(m_home.DataHome(), m_server.Port());
        fs::create_directories(vel::test::ProfileFolder(m_home));
        CProfile profile(vel::test::ProfileFile(m_home));
        profile.WriteString(L"DESIGN", L"WINDOWPOS",
            CString(L"0 0 " + std::to_wstring(kWidth) + L" " + std::to_wstring(kHeight) + L" 1"));
        profile.WriteInt(L"DESIGN", L"MAINSPLITTER", kMainSash);
    }

    void TearDown() override
    {
        if (m_velmain)
            m_velmain->Stop();
    }

    std::string Log() const { return vel::test::ReadWholeFile(vel::test::ApplicationLog(m_home)); }

    // What velmain wrote to its standard error, when the test keeps it (StartToTheLogin).
    fs::path ErrorFile() const { return m_home.Root() / "velmain-stderr.txt"; }
    std::string Errors() const { return vel::test::ReadWholeFile(ErrorFile()); }

    // velmain on the accessibility bus, its login dialog up; the program's object of the tree.
    // With `keepErrors` its standard error goes to ErrorFile().
    AccessibleRef StartToTheLogin(bool keepErrors = false)
    {
        auto variables = vel::test::QuietDesktop(m_home);
        for (auto& variable : vel::test::AccessibleDesktop(*m_bus))
            variables.push_back(std::move(variable));
        m_velmain.emplace(fs::path(VEL_BIN_DIR) / "velmain",
            ChildProcess::Options{
                .environment = std::move(variables), .stderrFile = keepErrors ? ErrorFile() : fs::path()});
        m_dialog = vel::test::WaitForWindow(vel::test::kLoginDialogTitle);
        if (!m_dialog) {
            ADD_FAILURE() << "no login dialog\n" << Log();
            return nullptr;
        }
        AccessibleRef application = vel::test::WaitForApplication(m_velmain->Pid());
        if (!application)
            ADD_FAILURE() << "velmain never reached the accessibility bus";
        return application;
    }

    void ClickAt(std::pair<int, int> point, int button = 1) const
    {
        vel::test::RunTool("xdotool",
            {"mousemove", "--sync", std::to_string(m_frame.x + point.first), std::to_string(m_frame.y + point.second),
                "click", std::to_string(button)});
    }

    bool WaitForLogAfter(const std::string& text, std::size_t mark, std::chrono::milliseconds patience = 20s) const
    {
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(patience);
        while (Log().find(text, mark) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(50ms);
        }
        return true;
    }

    // velmain logged in as the demo agent, its main window up; the program's object of the tree.
    AccessibleRef LogInToTheMainWindow()
    {
        AccessibleRef application = StartToTheLogin();
        if (!application)
            return nullptr;
        vel::test::TypeLogin(
            *m_dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "a11y-login");
        if (!vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) {
            ADD_FAILURE() << "no login\n" << Log();
            return nullptr;
        }
        const auto frame = vel::test::WaitForWindow(vel::test::kDemoAgentTitle);
        if (!frame) {
            ADD_FAILURE() << "no main window";
            return nullptr;
        }
        m_frame = *frame;
        return application;
    }

    // Runs the first action of the menu entry `name`, as a reader's user would choose it.
    static bool ChooseMenuEntry(const AccessibleRef& application, const std::string& name)
    {
        const auto nodes = vel::test::ReadTree(application,
            [](const SAccessibleNode& node) { return node.depth <= 2 || node.role.find("menu") != std::string::npos; });
        for (const SAccessibleNode& node : nodes) {
            if (node.role.find("menu item") == std::string::npos || node.name != name)
                continue;
            AtspiAction* action = atspi_accessible_get_action_iface(node.object.get());
            const bool done = action != nullptr && atspi_action_do_action(action, 0, nullptr);
            if (action != nullptr)
                g_object_unref(action);
            return done;
        }
        ADD_FAILURE() << "no menu entry '" << name << "' in\n" << vel::test::DescribeTree(nodes);
        return false;
    }

    // The result table named `name` once it has rows; nullptr within the patience.
    AccessibleRef WaitForTable(const AccessibleRef& application, const std::string& name)
    {
        const auto deadline = std::chrono::steady_clock::now() + vel::test::Patience(20s);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto nodes = ShowingTree(application);
            AccessibleRef table = vel::test::FindShowing(
                nodes, "table", [&](const std::string& found) { return found.rfind(name, 0) == 0; });
            if (table && ReadTable(table.get()).rows > 0)
                return table;
            std::this_thread::sleep_for(200ms);
        }
        return nullptr;
    }

    vel::test::TempHome m_home;
    vel::test::TestServerProcess m_server;
    vel::test::AccessibilityBus* m_bus = nullptr;
    std::optional<ChildProcess> m_velmain;
    std::optional<vel::test::SWindow> m_dialog;
    vel::test::SWindow m_frame;
};

TEST_F(AccessibilityTree, TheLoginDialogNamesEveryControlAndItsLoginButtonPresses)
{
    const AccessibleRef application = StartToTheLogin();
    ASSERT_TRUE(application);
    const auto nodes = ShowingTree(application);
    vel::test::Screenshot("a11y-login");

    EXPECT_EQ(UnnamedControls(nodes).size(), 0u) << vel::test::DescribeTree(nodes);
    // The fields are named after the labels the agent reads beside them, and labelled by them.
    int fields = 0;
    for (const SAccessibleNode& node : nodes) {
        if (!node.showing || (node.role != "text" && node.role != "password text"))
            continue;
        ++fields;
        EXPECT_EQ(vel::test::LabelledBy(node.object.get()), std::vector<std::string>{node.name + ":"})
            << node.role << " '" << node.name << "'";
    }
    EXPECT_EQ(fields, 3) << vel::test::DescribeTree(nodes);
    for (const std::string& caption : {Text(IDS_LOGIN_BUTTON), Text(IDS_CANCEL), Text(IDS_LOGIN_SYSTEM_STATUS)}) {
        const AccessibleRef button =
            vel::test::FindShowing(nodes, "push button", [&](const std::string& name) { return name == caption; });
        ASSERT_TRUE(button) << "push button '" << caption << "' missing in\n" << vel::test::DescribeTree(nodes);
        EXPECT_EQ(vel::test::ActionNames(button.get()), std::vector<std::string>{"press"}) << caption;
    }

    // The login button's action logs in as its click does.
    vel::test::Focus(*m_dialog);
    vel::test::TypeKeys(vel::test::kDemoUser);
    vel::test::PressKey("Tab");
    vel::test::TypeKeys(vel::test::kDemoPassword);
    vel::test::PressKey("Tab");
    vel::test::TypeKeys(vel::test::kDemoAgency);
    const AccessibleRef login = vel::test::FindShowing(
        nodes, "push button", [](const std::string& name) { return name == Text(IDS_LOGIN_BUTTON); });
    ASSERT_TRUE(login);
    AtspiAction* action = atspi_accessible_get_action_iface(login.get());
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
    EXPECT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << Log();
}

TEST_F(AccessibilityTree, TheResultGridsAreTablesAndAMoveInTheOffersNamesTheOffer)
{
    const AccessibleRef application = LogInToTheMainWindow();
    ASSERT_TRUE(application);
    // The offers' availability column shows with the booked-out offers.
    ASSERT_TRUE(ChooseMenuEntry(application, Text(IDS_MENU_ALL_BOOKED_OUT)));

    const std::size_t mark = Log().size();
    ClickAt(kRegionsRefresh);
    ASSERT_TRUE(WaitForLogAfter("GW1 - SetData - FILL GRID", mark)) << "the regions never reached the grid";
    ClickAt(kFirstRegion);
    ASSERT_TRUE(vel::test::WaitForInkAround({m_frame.x + kFirstHotel.first, m_frame.y + kFirstHotel.second}));
    ClickAt(kFirstHotel);
    ASSERT_TRUE(vel::test::WaitForInkAround({m_frame.x + kFirstOffer.first, m_frame.y + kFirstOffer.second}));
    vel::test::Screenshot("a11y-offers");

    // The regions, hotels and offers grids: tables named after their panes, with the headers the
    // agent sees, and the first row's cells with the texts the agent reads.
    const auto nodes = ShowingTree(application);
    for (const std::string pane : {"Zielgebiete", "Hotels", "Angebote"}) {
        const AccessibleRef table =
            vel::test::FindShowing(nodes, "table", [&](const std::string& name) { return name.rfind(pane, 0) == 0; });
        ASSERT_TRUE(table) << "no table '" << pane << "' in\n" << vel::test::DescribeTree(nodes);
        const STableRead read = ReadTable(table.get());
        ASSERT_GT(read.rows, 0) << pane;
        EXPECT_GT(read.columns, 1) << pane;
        int filled = 0;
        for (std::size_t column = 0; column < read.headers.size(); ++column) {
            EXPECT_NE(read.headers[column], "<none>") << pane << ": " << Describe(read);
            EXPECT_NE(read.firstRow[column], "<none>") << pane << ": " << Describe(read);
            filled += read.firstRow[column].empty() ? 0 : 1;
        }
        EXPECT_GT(filled, read.columns / 2) << pane << ": " << Describe(read);
        EXPECT_FALSE(read.headers[0].empty()) << pane << ": " << Describe(read);
    }
    EXPECT_EQ(UnnamedControls(nodes).size(), 0u) << vel::test::DescribeTree(nodes);
    // The hotels pane's news page is read as a document with its content, through WebKit's web
    // process.
    const AccessibleRef news = vel::test::FindShowing(nodes, "document web");
    ASSERT_TRUE(news) << vel::test::DescribeTree(nodes);
    EXPECT_FALSE(vel::test::NameOf(news.get()).empty());
    EXPECT_GT(vel::test::ChildrenOf(news.get()).size(), 0u);

    // The offers grid: the first offer chosen by click, then Down to the second.
    const AccessibleRef offers = WaitForTable(application, "Angebote");
    ASSERT_TRUE(offers) << vel::test::DescribeTree(nodes);
    const STableRead read = ReadTable(offers.get());
    ASSERT_GE(read.rows, 2) << Describe(read);

    // The cells that show a picture for a code (the availability of flight and hotel, the
    // transfer's tick or cross) are read as the words the picture stands for, never as the code.
    const std::string flightFree = Text(IDS_OFFER_FLIGHT_FREE);
    const std::string flightOut = Text(IDS_OFFER_FLIGHT_BOOKED_OUT);
    const std::string hotelFree = Text(IDS_OFFER_HOTEL_FREE);
    const std::string hotelOut = Text(IDS_OFFER_HOTEL_BOOKED_OUT);
    const std::string both = " " + Text(IDS_OFFER_AND) + " ";
    struct SPictureColumn
    {
        UINT header;
        std::vector<std::string> words;
    };
    for (const SPictureColumn& column :
        {SPictureColumn{IDS_OFFER_HEADER_FLIGHT_HOTEL,
             {flightFree + both + hotelFree, flightFree + both + hotelOut, flightOut + both + hotelFree,
                 flightOut + both + hotelOut, Text(IDS_OFFER_ON_REQUEST)}},
            SPictureColumn{IDS_OFFER_HEADER_TRANSFER,
                {Text(IDS_OFFER_TRANSFER_INCLUDED), Text(IDS_OFFER_TRANSFER_NOT_INCLUDED)}}}) {
        const auto at = std::find(read.headers.begin(), read.headers.end(), Text(column.header));
        ASSERT_NE(at, read.headers.end()) << Text(column.header) << " missing: " << Describe(read);
        const int index = static_cast<int>(at - read.headers.begin());
        AtspiTable* table = atspi_accessible_get_table_iface(offers.get());
        ASSERT_NE(table, nullptr);
        for (int row = 0; row < read.rows; ++row) {
            AccessibleRef cell = vel::test::Adopt(atspi_table_get_accessible_at(table, row, index, nullptr));
            const std::string spoken = cell ? vel::test::NameOf(cell.get()) : std::string("<none>");
            EXPECT_NE(std::find(column.words.begin(), column.words.end(), spoken), column.words.end())
                << Text(column.header) << " of row " << row << " reads '" << spoken << "'";
        }
        g_object_unref(table);
    }
    ClickAt(kFirstOffer);
    vel::test::AccessibleEventRecorder moves("object:active-descendant-changed");
    vel::test::AccessibleEventRecorder selections("object:selection-changed");
    moves.Skip();
    vel::test::PressKey("Down");
    const auto moved = moves.Wait([](const vel::test::AccessibleEventRecorder::SEvent& event) {
        return event.subject && vel::test::RoleOf(event.subject.get()) == "table cell";
    });
    ASSERT_TRUE(moved) << "no active-descendant-changed after Down";
    EXPECT_TRUE(selections.Wait([&](const auto& event) { return event.source != nullptr; }))
        << "no selection-changed after Down";

    AtspiTableCell* cell = atspi_accessible_get_table_cell(moved->subject.get());
    ASSERT_NE(cell, nullptr);
    gint row = -1;
    gint column = -1;
    atspi_table_cell_get_position(cell, &row, &column, nullptr);
    g_object_unref(cell);
    EXPECT_EQ(row, 1) << "the cell the keys are on is not in the second offer's row";
    AtspiTable* table = atspi_accessible_get_table_iface(offers.get());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(atspi_table_is_row_selected(table, 1, nullptr));
    EXPECT_FALSE(atspi_table_is_row_selected(table, 0, nullptr));
    AccessibleRef same = vel::test::Adopt(atspi_table_get_accessible_at(table, row, column, nullptr));
    g_object_unref(table);
    ASSERT_TRUE(same);
    const std::string spoken = vel::test::NameOf(moved->subject.get());
    EXPECT_FALSE(spoken.empty());
    EXPECT_EQ(spoken, vel::test::NameOf(same.get()));
    EXPECT_TRUE(vel::test::HasState(moved->subject.get(), ATSPI_STATE_SELECTED));
}

TEST_F(AccessibilityTree, TheBarNamesEachFieldAndDropDownForWhatItHolds)
{
    const AccessibleRef application = LogInToTheMainWindow();
    ASSERT_TRUE(application);
    const auto nodes = ShowingTree(application);

    // Controls no label of their own tells apart: named for what they hold, labelled by the
    // label they share where there is one.
    struct SNamed
    {
        std::string role;
        std::string name;
        std::string label;  // empty: none
    };
    const std::string childAges = Text(IDS_MAINBAR_LABEL_CHILD_AGES);
    std::vector<SNamed> cases = {
        {"combo box", Text(IDS_FLIGHTBAR_ADULTS), ""},
        {"combo box", Text(IDS_AGENCY_TAGS_CAPTION), ""},
    };
    for (int child = 1; child <= 4; ++child)
        cases.push_back({"text", Numbered(IDS_BAR_CHILD_AGE_NAME, child), childAges});
    for (const SNamed& named : cases) {
        const AccessibleRef control =
            vel::test::FindShowing(nodes, named.role, [&](const std::string& name) { return name == named.name; });
        ASSERT_TRUE(control) << named.role << " '" << named.name << "' missing in\n" << vel::test::DescribeTree(nodes);
        std::vector<std::string> labels;
        for (const std::string& label : vel::test::LabelledBy(control.get()))
            labels.push_back(WithoutColon(label));
        EXPECT_EQ(labels, named.label.empty() ? std::vector<std::string>{} : std::vector<std::string>{named.label})
            << named.name;
    }
    // A control named after the label beside it is labelled by that label alone, also after the
    // bar has moved its controls (the travel-type radios are laid out after they were named).
    for (const SAccessibleNode& node : nodes) {
        if (!node.showing || node.role != "radio button")
            continue;
        std::vector<std::string> labels = vel::test::LabelledBy(node.object.get());
        EXPECT_LE(labels.size(), 1u) << "radio button '" << node.name << "'";
    }
}

TEST_F(AccessibilityTree, EachOwnerDrawnTabStripIsAListOfTabsThatTellsOfItsChoice)
{
    const AccessibleRef application = LogInToTheMainWindow();
    ASSERT_TRUE(application);
    const auto nodes = ShowingTree(application);

    // Each strip: a page tab for each tab, named by its label, the chosen one alone selected.
    struct SStrip
    {
        AccessibleRef list;
        std::vector<AccessibleRef> tabs;
        int selected = -1;
    };
    std::vector<SStrip> strips;
    for (const SAccessibleNode& node : nodes) {
        if (node.role != "page tab list" || !node.showing)
            continue;
        SStrip strip{node.object, {}, -1};
        int selected = 0;
        for (AccessibleRef& child : vel::test::ChildrenOf(node.object.get())) {
            if (vel::test::RoleOf(child.get()) != "page tab")
                continue;
            EXPECT_FALSE(vel::test::NameOf(child.get()).empty()) << "a tab of '" << node.name << "'";
            EXPECT_EQ(vel::test::ActionNames(child.get()), std::vector<std::string>{"click"});
            if (vel::test::HasState(child.get(), ATSPI_STATE_SELECTED)) {
                ++selected;
                strip.selected = static_cast<int>(strip.tabs.size());
            }
            strip.tabs.push_back(std::move(child));
        }
        EXPECT_GE(strip.tabs.size(), 2u) << "page tab list '" << node.name << "'";
        EXPECT_EQ(selected, 1) << "page tab list '" << node.name << "'";
        strips.push_back(std::move(strip));
    }
    // The customer tabs with their add tab, and the hotels pane's info tabs.
    ASSERT_GE(strips.size(), 2u) << vel::test::DescribeTree(nodes);
    const auto named = [](const SStrip& strip, const std::string& name) {
        return std::any_of(strip.tabs.begin(), strip.tabs.end(),
            [&](const AccessibleRef& tab) { return vel::test::NameOf(tab.get()) == name; });
    };
    const std::string addTab = Text(IDS_TAB_MENU_NEW_CUSTOMER);
    const auto customers =
        std::find_if(strips.begin(), strips.end(), [&](const SStrip& s) { return named(s, addTab); });
    ASSERT_NE(customers, strips.end()) << "no strip with the tab '" << addTab << "'\n"
                                       << vel::test::DescribeTree(nodes);
    const auto info = std::find_if(strips.begin(), strips.end(), [&](const SStrip& s) { return !named(s, addTab); });
    ASSERT_NE(info, strips.end());

    // A reader's click on another info tab chooses it; the reader hears of the change.
    vel::test::AccessibleEventRecorder selected("object:state-changed:selected");
    vel::test::AccessibleEventRecorder changes("object:selection-changed");
    const int other = info->selected == 0 ? 1 : 0;
    const std::string otherName = vel::test::NameOf(info->tabs[other].get());
    AtspiAction* click = atspi_accessible_get_action_iface(info->tabs[other].get());
    ASSERT_NE(click, nullptr);
    EXPECT_TRUE(atspi_action_do_action(click, 0, nullptr));
    g_object_unref(click);
    EXPECT_TRUE(selected.Wait([&](const auto& event) {
        return event.source && vel::test::NameOf(event.source.get()) == otherName &&
            vel::test::HasState(event.source.get(), ATSPI_STATE_SELECTED);
    })) << "no selected state for '"
        << otherName << "'";
    EXPECT_TRUE(changes.Wait([&](const auto& event) {
        return event.source && vel::test::RoleOf(event.source.get()) == "page tab list";
    })) << "no selection-changed from the strip";
    EXPECT_FALSE(vel::test::HasState(info->tabs[info->selected].get(), ATSPI_STATE_SELECTED));
    AtspiSelection* selection = atspi_accessible_get_selection_iface(info->list.get());
    ASSERT_NE(selection, nullptr);
    AccessibleRef chosen = vel::test::Adopt(atspi_selection_get_selected_child(selection, 0, nullptr));
    g_object_unref(selection);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(vel::test::NameOf(chosen.get()), otherName);
}

// With the bridge loaded, GTK's object of each page of a notebook that goes asks the notebook for
// the tab label of a page it no longer holds: closing the settings sheet must leave the toolkit
// quiet all the same (a critical failure per page was printed on the terminal each time).
TEST_F(AccessibilityTree, ClosingTheSettingsSheetLeavesTheToolkitQuiet)
{
    const AccessibleRef application = StartToTheLogin(true);
    ASSERT_TRUE(application);
    vel::test::TypeLogin(
        *m_dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "a11y-login");
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << Log();
    const auto frame = vel::test::WaitForWindow(vel::test::kDemoAgentTitle);
    ASSERT_TRUE(frame);
    const std::size_t before = Errors().size();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Extras, its first entry: the settings sheet.
        vel::test::Focus(*frame);
        ASSERT_TRUE(vel::test::WaitForFocus(*frame));
        vel::test::PressKey("alt+e");
        vel::test::PressKey("Return");
        const auto sheet = vel::test::WaitForWindow("^" + Text(IDS_HOTELMENU_SETTINGS) + "$");
        ASSERT_TRUE(sheet) << "the settings sheet did not open";
        vel::test::Screenshot("a11y-settings-sheet");
        vel::test::Focus(*sheet);
        vel::test::PressKey("Escape");
        ASSERT_TRUE(vel::test::WaitForWindowGone(sheet->id)) << "the settings sheet did not close";
    }
    // The program is still there and answers the bus.
    EXPECT_TRUE(vel::test::WaitForApplication(m_velmain->Pid()));
    const std::string errors = Errors().substr(before);
    EXPECT_EQ(errors.find("CRITICAL"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("gtk_notebook_get_tab_label"), std::string::npos) << errors;
}

}  // namespace
