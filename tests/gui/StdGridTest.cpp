// The grid base in a real frame: its look, the column shares in the profile, the sort with a
// key column, selection, the cell getters, the copy of the whole grid, the meal-plan texts, the
// keys, and the request messages.

#include "grids/ui/StdGrid.h"

#include <gtest/gtest.h>

#include <set>

#include "GridTestSupport.h"
#include "common/RequestFailure.h"
#include "common/RequestService.h"
#include "common/StringIds.h"
#include "common/SwitchBits.h"
#include "common/WindowMessageIds.h"
#include "grids/ColumnShares.h"
#include "grids/ui/GridView1.h"
#include "grids/ui/ResultGrids.h"
#include "platform/Profile.h"

namespace {

// The grid with the members a grid subclass sets.
class TestGrid : public CStdGrid
{
public:
    using CStdGrid::CStdGrid;
    using CStdGrid::m_strReselectKey;
    using CStdGrid::m_widthFractions;
};

// Each test builds a real grid in the base class's frame, drives it by the calls a user action
// would cause, and reads the result back from the grid's model. The application object, the shell
// and the frame come from the base class.
class StdGridTest : public vel::test::GridTestBase
{
protected:
    // A grid of columns 0..2 with the key in column 0, descending-first column 2.
    TestGrid* MakeGrid(const std::vector<std::vector<const wchar_t*>>& rows)
    {
        // The 3 counts the key column 0, while SetColCount(2) below gives the last column index.
        // The 2 after it is the column that sorts descending at first.
        auto* grid = new TestGrid(m_app.GridsContext(), m_frame, wxID_ANY, nullptr, 3, 2, -1, 200);
        grid->PreSubclassWindow();
        grid->Model().SetColCount(2);
        grid->Model().SetValue(0, 1, L"Name");
        grid->Model().SetValue(0, 2, L"Preis");
        grid->Model().SetRowCount(static_cast<int>(rows.size()));
        // Row 0 of the model is the header, so the first data row goes to row 1. Column 0 is
        // filled like the others and holds the key.
        for (std::size_t row = 0; row < rows.size(); ++row)
            for (std::size_t col = 0; col < rows[row].size(); ++col)
                grid->Model().SetValue(static_cast<int>(row + 1), static_cast<int>(col), rows[row][col]);
        // The frame is the parent window and owns the grid, so a test doesn't delete it. Loops
        // that make one grid per case call Destroy() themselves.
        return grid;
    }

    // Reads the data rows from top to bottom without the header, so the returned order is the sort
    // order.
    static std::vector<CString> Column(const CStdGrid& grid, int col)
    {
        std::vector<CString> values;
        for (int row = 1; row <= grid.Model().GetRowCount(); ++row)
            values.push_back(grid.Model().GetValue(row, col));
        return values;
    }
};

TEST_F(StdGridTest, BackgroundFollowsTheBookingSwitches)
{
    // The development colour needs both DevelopmentServers and LocalBooking, and it wins over the
    // colour for SearchTestBooking, as the last case shows. The values are COLORREFs, with red in
    // the lowest byte: 0x000495 is a dark red.
    struct Case
    {
        DWORD switches;
        DWORD switches2;
        COLORREF background;
    } cases[] = {
        {0, 0, 0xFFFFFF},
        {Switch0::DevelopmentServers, Switch1::LocalBooking, 0x000495},
        {0, Switch1::LocalBooking, 0xFFFFFF},  // local booking alone is no development run
        {0, Switch1::SearchTestBooking, 0x804000},
        {Switch0::DevelopmentServers, Switch1::LocalBooking | Switch1::SearchTestBooking, 0x000495},
    };
    for (const Case& c : cases) {
        m_app.MutableSwitches().m_dwSwitches = c.switches;
        m_app.MutableSwitches().m_dwSwitches2 = c.switches2;
        CStdGrid* grid = MakeGrid({});
        EXPECT_EQ(c.background, grid->GetGridBackground()) << c.switches << " " << c.switches2;
        grid->Destroy();
    }
}

TEST_F(StdGridTest, SharesComeFromTheProfileAndAResizeIsStored)
{
    auto* grid = new TestGrid(m_app.GridsContext(), m_frame, wxID_ANY, nullptr, 6, -1, -1, 200);
    grid->PreSubclassWindow();
    grid->Model().SetColCount(5);
    grid->SetColumnHidden(0, true);
    // Must be stored before LoadColumnWidths, which takes a stored share in place of the default:
    // column 2 gets 0.300 instead of 0.15. The other columns have no entry and keep their
    // defaults.
    CProfile::Instance().WriteString(L"GridT", L"cs_2", L"0.300");
    grid->m_widthFractions = {0, 0.15F, 0.15F, 0.15F, 0.15F, 1.0F};
    grid->LoadColumnWidths(L"GridT");
    // 0.15 + 0.30 + 0.15 + 0.15 + 1.0 = 1.75
    EXPECT_NEAR(0.15 / 1.75, grid->GetWidthFractions()[1], 1e-5);
    // The shares are scaled to a sum of 1, so column 2 gets 0.30 / 1.75, about 0.171.
    EXPECT_NEAR(0.30 / 1.75, grid->GetWidthFractions()[2], 1e-5);
    EXPECT_NEAR(1.0 / 1.75, grid->GetWidthFractions()[5], 1e-5);

    EXPECT_FALSE(grid->OnColumnResize(3, 9)) << "below 10 pixels the column keeps its width";
    // A refused resize must not leave an entry in the profile either.
    EXPECT_EQ(CString(), CProfile::Instance().GetString(L"GridT", L"cs_3"));
    ASSERT_TRUE(grid->OnColumnResize(3, 150));
    float expected = 0;
    // The expected share is worked out from the grid's actual client width, so the test doesn't
    // depend on the size of the frame.
    ASSERT_TRUE(ShareOfResize(150, grid->GetGridClientWidth(), expected));
    EXPECT_EQ(FormatShare(expected), CProfile::Instance().GetString(L"GridT", L"cs_3"));
}

TEST_F(StdGridTest, SortTogglesAndMarksTheHeader)
{
    CStdGrid* grid = MakeGrid({{L"a", L"Kreta", L"999"}, {L"b", L"Alanya", L"85"}, {L"c", L"Rhodos", L"1200"}});
    grid->SortByColumn(1, -1);  // a new column that is not the descending-first one: ascending
    EXPECT_EQ((std::vector<CString>{L"Alanya", L"Kreta", L"Rhodos"}), Column(*grid, 1));
    // The header's text colour shows the direction: red (0x0000C8) for ascending, blue (0xC80000)
    // for descending.
    EXPECT_EQ(0x0000C8u, grid->Model().Cell(0, 1).textColour);
    // The same call again on the current sort column turns the direction round.
    grid->SortByColumn(1, -1);
    EXPECT_EQ((std::vector<CString>{L"Rhodos", L"Kreta", L"Alanya"}), Column(*grid, 1));
    EXPECT_EQ(0xC80000u, grid->Model().Cell(0, 1).textColour);

    grid->SortByColumn(2, -1);  // the descending-first column, compared as numbers
    // Compared as text, the descending order would be 999, 85, 1200.
    EXPECT_EQ((std::vector<CString>{L"1200", L"999", L"85"}), Column(*grid, 2));
    EXPECT_EQ(0u, grid->Model().Cell(0, 1).textColour) << "the old mark goes";
    EXPECT_EQ(0xC80000u, grid->Model().Cell(0, 2).textColour);

    // Column 2 is already the sort column, so this call turns to ascending. By price the keys
    // would come as b, a, c (85, 999, 1200); the order a, b, c proves that column 0 was compared.
    grid->SortByColumn(2, 0);  // a key column: the hidden key decides
    EXPECT_EQ((std::vector<CString>{L"a", L"b", L"c"}), Column(*grid, 0));
}

TEST_F(StdGridTest, SortOnAnEmptyGridChangesNothing)
{
    CStdGrid* grid = MakeGrid({});
    grid->SortByColumn(1, -1);
    // -1 stands for no sort column. The header keeps its default colour, so no mark points to a
    // sort that never took place.
    EXPECT_EQ(-1, grid->GetSortColumn());
    EXPECT_EQ(GRID_DEFAULT_COLOUR, grid->Model().Cell(0, 1).textColour);
}

TEST_F(StdGridTest, TheKeyRowIsSelectedAgainAfterASort)
{
    TestGrid* grid = MakeGrid({{L"a", L"Kreta", L"1"}, {L"b", L"Alanya", L"2"}, {L"c", L"Rhodos", L"3"}});
    // The key is looked up in column 0 after the sort. Row numbers can't serve for this: row 1
    // holds "a" before the sort and "c" after it.
    grid->m_strReselectKey = L"a";
    grid->Model().SelectRows(1, 1, true);
    grid->SortByColumn(2, -1);  // descending: "a" moves to the last row
    EXPECT_EQ(L"a", grid->Model().GetValue(3, 0));
    EXPECT_EQ(std::vector<int>{3}, grid->Model().GetSelectedRows(false));
}

TEST_F(StdGridTest, CellGettersReadTheCurrentRow)
{
    CStdGrid* grid = MakeGrid({{L"k", L"12", L"007"}});
    // The old text shows that GetCellText empties its output when no row is chosen, rather than
    // leaving it as it was.
    CString text = L"old";
    grid->GetCellText(1, text);
    EXPECT_EQ(CString(), text) << "no row chosen";
    EXPECT_EQ(L"Name", grid->GetCellString(1)) << "the header row while none is chosen";

    struct Case
    {
        const wchar_t* value;
        int expected;
    } cases[] = {{L"12", 12}, {L"-3", -3}, {L"007", -1}, {L"", -1}, {L"12a", -1}, {L" 1", -1}};
    // The current row comes from a choice; a grid without one reads it through the model.
    grid->Model().SetRowCount(1);
    // With no row chosen the getter reads row 0, which is why the cases are written into the
    // header cell. Only plain whole numbers are accepted: "12" and "-3" come through, while
    // leading zeros, a trailing letter, a leading space and an empty text all give -1.
    for (const Case& c : cases) {
        grid->Model().SetValue(0, 1, c.value);
        EXPECT_EQ(c.expected, grid->GetCellInt(1, -1)) << "header cell '" << CString(c.value).GetLength() << "'";
    }
}

TEST_F(StdGridTest, CopyAllPutsEveryRowAndColumnOnTheClipboard)
{
    CStdGrid* grid = MakeGrid({{L"", L"Kreta", L"999"}, {L"b", L"Alanya", L""}});
    grid->CopyAllToClipboard();
    ASSERT_EQ(1u, m_shell.clipboard.size());
    // The header comes first, fields are parted by semicolons and rows by line feeds, with none
    // after the last row. An empty key column leaves no leading semicolon ("Kreta;999"), but an
    // empty last column keeps its separator ("b;Alanya;").
    EXPECT_EQ(CString(L"Name;Preis\nKreta;999\nb;Alanya;"), m_shell.clipboard[0]);
}

TEST_F(StdGridTest, MealPlanCodesAreCaseExact)
{
    CStdGrid* grid = MakeGrid({});
    struct Case
    {
        const wchar_t* code;
        bool found;
        const wchar_t* text;
    } cases[] = {
        {L"ÜF", true, L"Übernachtung mit Frühstück"},
        {L"üf", false, L"keep"},
        {L"LP", true, L"Laut Programm"},
        {L"A+", true, L"All Inclusive plus"},
        {L"XX", false, L"keep"},
    };
    for (const Case& c : cases) {
        // Set anew for each case: an unknown code has to return false and leave the caller's text
        // untouched.
        CString text = L"keep";
        EXPECT_EQ(c.found, grid->GetMealPlanText(c.code, text)) << text.GetLength();
        EXPECT_EQ(CString(c.text), text);
    }
}

TEST_F(StdGridTest, SelectionAndEditingRules)
{
    CStdGrid* grid = MakeGrid({{L"a", L"x", L"1"}, {L"b", L"y", L"2"}});
    // The header and the data rows follow opposite rules: a selection can start only in row 1
    // here, editing only in row 0.
    EXPECT_FALSE(grid->CanStartSelection(0, 1));
    EXPECT_TRUE(grid->CanStartSelection(1, 1));
    EXPECT_TRUE(grid->CanStartEditing(0, 1));
    EXPECT_FALSE(grid->CanStartEditing(1, 1));

    grid->SelectRow(2);
    EXPECT_EQ(std::vector<int>{2}, grid->Model().GetSelectedRows(false));
    EXPECT_EQ(2, grid->Model().GetCurrentRow());
    // The grid has two rows, so 7 has no target, but the earlier selection of row 2 must still go.
    grid->SelectRow(7);  // beyond the rows: only deselects
    EXPECT_TRUE(grid->Model().GetSelectedRows(false).empty());

    SGridCell style = grid->Model().Cell(2, 1);
    // The style handed in is a copy of the cell's own. The row has to be selected first, since the
    // highlight colours checked below are those of a selected row.
    grid->Model().SelectRows(2, 2, true);
    grid->OnQueryCellStyle(2, 1, style);
    EXPECT_EQ(0x66CCFFu, style.interior);
    EXPECT_EQ(0u, style.textColour);

    // Clearing drops the sort direction along with the rows.
    grid->ClearGrid();
    EXPECT_FALSE(grid->HasRows());
    EXPECT_FALSE(grid->IsSortDescending());
}

TEST_F(StdGridTest, DeleteNeverReachesTheKit)
{
    CStdGrid* grid = MakeGrid({{L"a", L"x", L"1"}});
    // True means the grid has dealt with the key itself. Both delete keys are taken this way,
    // while the down arrow gives false and is left to the normal handling.
    for (int key : {WXK_DELETE, WXK_NUMPAD_DELETE}) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        EXPECT_TRUE(grid->ProcessGridKey(event));
    }
    wxKeyEvent down(wxEVT_KEY_DOWN);
    down.m_keyCode = WXK_DOWN;
    EXPECT_FALSE(grid->ProcessGridKey(down));
    EXPECT_EQ(L"x", grid->Model().GetValue(1, 1));
}

// The message and its wParam give the kind of failure, and lParam carries the error number or the
// server status. A possibly cut answer is reported in normal runs but not with DevelopmentServers
// set.
TEST_F(StdGridTest, RequestFailuresAreToldByTheirKindAndCancelsStaySilent)
{
    struct Case
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        DWORD switches;
        CString text;  // empty: no message
    } cases[] = {
        {UM_REQUESTDATA, REQUESTDATA_MAYBE_CUT, 0, 0, LoadAppText(IDS_LOGIN_CONNECTION_LOST)},
        {UM_REQUESTDATA, REQUESTDATA_MAYBE_CUT, 0, Switch0::DevelopmentServers, L""},
        {UM_REQUESTDONE, REQUESTDONE_WININET_ERROR, 12029, 0, m_app.GetConnectionErrorText(12029)},
        {UM_REQUESTDONE, REQUESTDONE_WININET_ERROR, 12002, 0, LoadAppText(IDS_LOGIN_NO_ANSWER)},
        {UM_REQUESTDONE, REQUESTDONE_WININET_ERROR, 12031, 0, LoadAppText(IDS_LOGIN_CONNECTION_LOST)},
        {UM_REQUESTDONE, REQUESTDONE_OTHER_ERROR, 500, 0, RequestFailureText(REQUESTDONE_OTHER_ERROR, 500)},
        {UM_REQUESTDONE, REQUESTDONE_CANCELLED, 12017, 0, L""},  // a newer search took over
    };
    CStdGrid* grid = MakeGrid({{L"a", L"x", L"1"}});
    std::set<std::wstring> texts;
    for (const Case& c : cases) {
        // Emptied for each case, so that the count of one below belongs to this message alone.
        m_shell.messages.clear();
        // Assigned even when it is 0, as the development switch of the second case would otherwise
        // stay on for the later ones.
        m_app.MutableSwitches().m_dwSwitches = c.switches;
        grid->OnGridMessage(c.message, c.wParam, c.lParam);
        if (c.text.IsEmpty()) {
            EXPECT_TRUE(m_shell.messages.empty()) << c.message << "/" << c.wParam;
        } else {
            ASSERT_EQ(1u, m_shell.messages.size()) << c.message << "/" << c.wParam;
            EXPECT_EQ(c.text, m_shell.messages[0].text) << c.lParam;
            texts.insert(c.text.Std());
        }
        EXPECT_EQ(1, grid->Model().GetRowCount()) << "the rows stay";
    }
    // Five cases show a text, but the cut answer and error 12031 share the one for a lost
    // connection, which leaves four different texts.
    EXPECT_EQ(4u, texts.size()) << "a time-out, a broken connection, no connection and a server error differ";
    // The status number itself has to appear in the text; Find gives -1 when it doesn't.
    EXPECT_NE(-1, RequestFailureText(REQUESTDONE_OTHER_ERROR, 500).Find(L"500"));
}

TEST_F(StdGridTest, ResultGridsOfEachKind)
{
    // Columns and the sort column a grid has right after its creation, before any data or sort
    // call. The offers start with no sort column (-1).
    struct Case
    {
        int kind;
        int colCount;
        int sortColumn;
    } cases[] = {
        {GridKind::Regions, 10, 6},
        {GridKind::Hotels, 25, 0},
        {GridKind::Offers, 31, -1},
        {GridKind::OutboundFlights, 12, 11},
        {GridKind::ReturnFlights, 12, 11},
    };
    for (const Case& c : cases) {
        CStdGrid* grid = CreateResultGrid(m_app.GridsContext(), c.kind, m_frame, nullptr);
        ASSERT_NE(nullptr, grid);
        // The kind also serves as the window id, so a grid can be told by its id alone.
        EXPECT_EQ(c.kind, grid->GetId());
        EXPECT_EQ(c.colCount, grid->Model().GetColCount());
        EXPECT_EQ(c.sortColumn, grid->GetSortColumn());
        // The regions grid must be a CGridView1, and the other kinds must not be.
        EXPECT_EQ(c.kind == GridKind::Regions, dynamic_cast<CGridView1*>(grid) != nullptr);
        grid->Destroy();
    }
    // A number that is no known kind gives nullptr, not some default grid, so a caller has to
    // check the result.
    EXPECT_EQ(nullptr, CreateResultGrid(m_app.GridsContext(), 5, m_frame, nullptr));
}

}  // namespace
