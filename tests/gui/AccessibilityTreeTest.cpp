// What a screen reader finds in the real velmain: the AT-SPI tree of the login dialog and of the
// main window after the demo agent's search, read over at-spi2-core's accessibility bus the way
// Orca reads it, and the events the offers grid sends when the agent moves in it by key.
//
// VEL_SCREENSHOT_DIR, when set, receives a picture of each step.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "application/ApplicationStringIds.h"
#include "common/AppStrings.h"
#include "common/TextHelpers.h"
#include "net/NetStringIds.h"
#include "shell/ShellStringIds.h"
#include "platform/Profile.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/ShippedStrings.h"
#include "support/TempHome.h"
#include "support/TestServerProcess.h"
#include "support/gui/AccessibilityTree.h"
#include "support/gui/VelmainProgram.h"
#include "support/gui/VelmainRun.h"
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
constexpr std::pair<int, int> kRegionsRefresh{582, 253};
constexpr std::pair<int, int> kFirstRegion{60, 293};
constexpr std::pair<int, int> kFirstHotel{731, 293};
constexpr std::pair<int, int> kFirstOffer{250, 600};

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

class AccessibilityTree : public ::testing::Test, protected vel::test::VelmainRun
{
protected:
    void SetUp() override
    {
        StartServer();
        if (IsSkipped())
            return;
        std::string why;
        m_bus = vel::test::AccessibilityBus::Shared(why);
        ASSERT_NE(m_bus, nullptr) << why;
        PlaceMainWindow(kWidth, kHeight, kMainSash);
    }

    void TearDown() override { StopVelmain(); }

    // velmain on the accessibility bus, its login dialog up; the program's object of the tree.
    AccessibleRef StartToTheLogin()
    {
        m_velmain.emplace(vel::test::StartVelmain(m_home, {}, vel::test::AccessibleDesktop(*m_bus)));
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

    // The result table named `name` once it has rows; nullptr within the patience.
    AccessibleRef WaitForTable(const AccessibleRef& application, const std::string& name)
    {
        AccessibleRef table;
        const bool found = vel::test::PollUntil(
            [&] {
                const auto nodes = ShowingTree(application);
                table = vel::test::FindShowing(
                    nodes, "table", [&](const std::string& found) { return found.rfind(name, 0) == 0; });
                return table && ReadTable(table.get()).rows > 0;
            },
            20s);
        return found ? table : nullptr;
    }

    vel::test::AccessibilityBus* m_bus = nullptr;
    std::optional<vel::test::SWindow> m_dialog;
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
    const AccessibleRef application = StartToTheLogin();
    ASSERT_TRUE(application);
    vel::test::TypeLogin(
        *m_dialog, vel::test::kDemoUser, vel::test::kDemoPassword, vel::test::kDemoAgency, "a11y-login");
    ASSERT_TRUE(vel::test::WaitForLog(m_home, "Ende HandelLogin", 30s)) << Log();
    const auto frame = vel::test::WaitForWindow(vel::test::kDemoAgentTitle);
    ASSERT_TRUE(frame);
    m_frame = *frame;

    const std::size_t mark = Log().size();
    ClickAt(kRegionsRefresh);
    ASSERT_TRUE(WaitForLogAfter(mark, "GW1 - SetData - FILL GRID")) << "the regions never reached the grid";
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

}  // namespace
