// The grid window over its model: whole-row selection by mouse and keys, the hooks the result
// grids override, the header drop-down, column resizing and the painted cells.
#include "platform/wx/GridCtrl.h"
#include "platform/wx/GridCellPainter.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/menu.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/tooltip.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GridTestSupport.h"
#include "platform/wx/WxConversions.h"
#include "support/gui/GridWaits.h"
#include "support/gui/LoopWaits.h"
#include "support/gui/WxTestSupport.h"
#include "support/ChildProcess.h"
#include "support/Patience.h"
#include "support/gui/XTools.h"

using vel::test::KeepScreenshot;
using vel::test::PixelAt;
using vel::test::RunLoopUntil;

namespace {

// COLORREF keeps red in the low byte, so 0x66CCFF reads FF, CC, 66 from the low end: red 255,
// green 204, blue 102. CellsArePaintedFromTheirStyle expects the same triple as a wxColour.
constexpr COLORREF kSelectionInterior = 0x66CCFF;  // RGB 255, 204, 102
// Data rows without the header: the grid itself counts kRows + 1 = 61 rows, with the header as row
// 0 and the data in rows 1 to 60.
constexpr int kRows = 60;
// Columns without column 0, which holds a key text and gets no width. Loops over the whole model
// therefore run from 0 up to and including kCols.
constexpr int kCols = 5;
constexpr int kComboId = 1234;

// One call of OnSelectionChanged, kept so that a test can tell whether a change was reported, how
// often, and whether it came from the mouse or the keys.
struct SelectionReport
{
    int first;
    int last;
    bool keyboard;
};

// A grid as the result grids build theirs: selection painted through OnQueryCellStyle, header
// cells the only editable ones, resizes below 10 pixels refused.
class RecordingGrid : public CGridCtrl
{
public:
    // The hooks below append to public vectors and read public switches. A test clears a vector
    // just before the step it examines, so that earlier clicks don't count.
    explicit RecordingGrid(wxWindow* parent)
        : CGridCtrl(parent, wxID_ANY)
    { }

    void OnQueryCellStyle(int row, int col, SGridCell& style) const override
    {
        // The header is left out, so it keeps its own face whatever the model says of row 0. The
        // column plays no part: each cell of a chosen row gets the colour, which makes the
        // selection look like a whole row.
        if (row > 0 && Model().IsRowSelected(row)) {
            style.interior = kSelectionInterior;
            style.textColour = 0;
        }
        (void)col;
    }
    // The default of -1 matches no column, so nothing is hidden. After changing hiddenByHook the
    // tests call ApplyShape or change the model before they read widths, because a new value in
    // this field tells the grid nothing by itself.
    bool IsColumnShown(int col) const override { return col != hiddenByHook; }
    // Row 0 is refused even while allowSelection is true; with the switch off, clicks and arrow
    // keys alike must leave the selection and the current row as they were.
    BOOL CanStartSelection(int row, int) override { return allowSelection && row != 0; }
    BOOL CanStartEditing(int row, int) override { return row == 0; }
    BOOL OnColumnResize(int col, int width) override
    {
        // The width is noted before the answer is given, so a refused drag shows up too: 5 is
        // recorded and refused, 100 is recorded and accepted.
        resizes.push_back({col, width});
        return width >= 10;
    }
    void OnSelectionChanged(int first, int last, bool, bool keyboard) override
    {
        // Of the two flags only the second is kept: false after a click, true after a key.
        selections.push_back({first, last, keyboard});
    }
    BOOL OnCellDoubleClick(int row, int col, UINT, const wxPoint&) override
    {
        doubleClicks.push_back({row, col});
        return TRUE;
    }
    BOOL OnCellRightClick(int row, int col, UINT, const wxPoint& point) override
    {
        rightClicks.push_back({row, col});
        // Off by default, so a right click is just recorded and returns at once. With popUpMenu
        // set, this call blocks in a real menu until the timer below closes it.
        if (popUpMenu)
            PopUpMenuAndSeeItsSelection(point);
        return TRUE;
    }
    // A real row menu: which of its items GTK shows selected once it is up; the menu is then
    // closed without a choice.
    void PopUpMenuAndSeeItsSelection(const wxPoint& point)
    {
        wxMenu menu;
        menu.Append(101, wxS("Vakanz prüfen"));
        menu.Append(102, wxS("Hotelinfo"));
        // The popup call at the end runs its own event loop until the menu closes, so whatever
        // looks at the open menu has to be set going beforehand. The timer's events are delivered
        // by that inner loop.
        wxTimer watch;
        // Without a limit, a menu that opens with no item selected would stay up and block the
        // test. After 3 seconds the handler records 0 and closes it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // The handler holds the menu, the timer and the deadline by reference. They are locals of
        // this method, which doesn't return before the popup call does, so they outlive the ticks
        // that come while the menu is up.
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWidget* selected = gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menu.m_menu));
            // While nothing is selected and time is left, the tick ends here and the next one, 20
            // ms later, looks again.
            if (selected == nullptr && std::chrono::steady_clock::now() < deadline)
                return;
            // The list of children belongs to the caller and is freed below; the item widgets in
            // it still belong to the menu. Its first element is the item appended first, which is
            // what tells result 1 from result 2.
            GList* items = gtk_container_get_children(GTK_CONTAINER(menu.m_menu));
            menuSelections.push_back(selected == nullptr ? 0 : selected == items->data ? 1 : 2);
            g_list_free(items);
            // The timer stops before the menu is cancelled, so that no further tick can add a
            // second entry for the same menu.
            watch.Stop();
            // Cancelling closes the menu without activating an item, and that lets the blocked
            // popup call return.
            gtk_menu_shell_cancel(GTK_MENU_SHELL(menu.m_menu));
        });
        watch.Start(20);
        GetGridWindow()->GetPopupMenuSelectionFromUser(menu, point);
    }
    // TRUE means the key is dealt with and the grid must not act on it. The default of -1 equals
    // no key code, so every key goes through until a test names one.
    BOOL ProcessGridKey(wxKeyEvent& event) override { return event.GetKeyCode() == swallowKey; }
    // The value is read from the model inside the callback, so comboChanges also proves that the
    // choice was stored before the report. The cell read is fixed at (0, 2), the header cell that
    // the fixture gives a list.
    void OnComboSelChange(int windowId) override { comboChanges.push_back({windowId, Model().GetValue(0, 2).Std()}); }

    bool allowSelection = true;
    int hiddenByHook = -1;
    int swallowKey = -1;
    bool popUpMenu = false;
    std::vector<int> menuSelections;  // per menu shown: 0 no item selected, 1 the first, 2 another
    std::vector<SelectionReport> selections;
    std::vector<std::pair<int, int>> resizes;
    std::vector<std::pair<int, int>> doubleClicks;
    std::vector<std::pair<int, int>> rightClicks;
    std::vector<std::pair<int, std::wstring>> comboChanges;
};

// The filter drop-down of the grids: never narrower than the cell, 80 pixels wider when the
// cell is narrower than that.
class WideningCombo : public CGridComboWnd
{
public:
    using CGridComboWnd::CGridComboWnd;
    // Only the width changes, so the list grows to the right and its left edge stays at the cell.
    // A 70 pixel cell gives 70 + 80 = 150, a 120 pixel cell stays at 120, and exactly 80 is left
    // alone.
    wxRect GetDropDownRect(const wxRect& proposed) const override
    {
        wxRect rect = proposed;
        if (rect.width < 80)
            rect.width += 80;
        return rect;
    }
};

// Runs xdotool's commands while the wx loop runs: without a window manager, real pointer and
// keyboard input reaches a window only that way.
bool RunXdotool(const std::vector<std::vector<std::string>>& commands)
{
    // False tells the caller to skip the test. A test checks the result of its first call; the
    // later calls in the same test can then count on the tool being there.
    if (!vel::test::ChildProcess::FindInPath("xdotool"))
        return false;
    // Set by the input thread and read by the loop's condition on the main thread, hence atomic.
    std::atomic<bool> done{false};
    // Each command runs in a child process and blocks until that ends. On the main thread this
    // would stop the wx loop, and the clicks and keys would wait unhandled; the thread itself
    // touches no window.
    std::thread input([&] {
        for (const auto& command : commands)
            vel::test::RunTool("xdotool", command);
        done = true;
    });
    RunLoopUntil([&] { return done.load(); });
    // The thread refers to the commands and the flag on this stack frame, so it must have ended
    // before the function returns, even if the loop above stopped waiting earlier.
    input.join();
    // The program has taken every event the server sent it for those commands; a list that
    // closed goes from the screen a moment later, with no event to wait on, and a click before
    // that reaches the list, not the grid.
    if (!vel::test::RunLoopUntilInputHandled())
        return false;
    // The condition is never true, so the loop runs for the full 200 ms and keeps handling events
    // in the meantime.
    RunLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    return true;
}

std::vector<std::string> MoveTo(const wxPoint& screen)
{
    // With --sync xdotool returns once the pointer has moved, so a click that follows in the same
    // list lands on the new place. The coordinates are those of the screen; callers take them from
    // GetCellRectScreen, not from the client rectangle.
    return {"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)};
}

// Gives each test a shown frame with a filled grid of its own, so nothing carries over between
// tests. The helpers offer two ways in: events made up here and handed straight to the grid's
// windows, and the real input of RunXdotool.
class GridCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("grid"), wxDefaultPosition, wxSize(520, 300));
        // The frame is the parent and so destroys the grid with itself; the pointer here owns
        // nothing.
        grid = new RecordingGrid(frame);
        CGridModel& model = grid->Model();
        // Under the lock the grid doesn't follow the model, so the counts and values can be set in
        // any number of steps and the grid takes its shape once, when the lock is released below.
        model.SetFillLock(true);
        model.SetColCount(kCols);
        model.SetRowCount(kRows);
        // One text for each column from 0 to kCols, six in all. Raising kCols without adding a
        // text here would make the loop read past the end.
        const wchar_t* headers[] = {L"", L"Name", L"Preis", L"Sterne", L"Datum", L"Buchbar"};
        for (int col = 0; col <= kCols; ++col)
            model.SetValue(0, col, headers[col]);
        for (int row = 1; row <= kRows; ++row) {
            CString name;
            name.Format(L"Hotel %d", row);
            model.SetValue(row, 0, name);
            model.SetValue(row, 1, name);
            model.SetValue(row, 2, L"899");
            model.MutableCell(row, 5)->control = GridControl::CheckBox;
            // Even rows hold 1 and odd rows 0. The painting test samples the box of row 1, which
            // has the value 0.
            model.SetValue(row, 5, row % 2 == 0 ? L"1" : L"0");
        }
        SGridCell* header = model.MutableCell(0, 2);
        header->control = GridControl::HeaderCombo;
        // The choices are split at the line breaks, three here. The cell's own text, Preis, is
        // none of them, so a freshly opened list has no marked entry until a test sets the value
        // or presses a key.
        header->choices = L"alle\nbis 500\nbis 1000";
        model.SetFillLock(false);
        // Column 0 is left out and stays at width 0. The others come to 140 + 4 * 70 = 420 pixels,
        // which fits the frame's 520, so no test has to scroll sideways. Several tests count on
        // the 70.
        for (int col = 1; col <= kCols; ++col)
            grid->SetColWidthPixels(col, col == 1 ? 140 : 70);
        frame->Show();
        RunLoopUntil([] { return true; });
    }

    // Destroying the frame is enough, also for the test that has deleted the grid before: a
    // deleted child has already left its parent's list.
    void TearDown() override { frame->Destroy(); }

    std::vector<int> Selected() const { return grid->Model().GetSelectedRows(false); }

    // Hands a key-down event straight to the data window's handler, so neither the focus nor an X
    // server's keyboard matters and the effect is there when the call returns. Whether real keys
    // arrive is left to the tests with RunXdotool.
    void PressKey(int keyCode, bool shift = false)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = keyCode;
        event.SetShiftDown(shift);
        event.SetEventObject(grid->GetGridWindow());
        grid->GetGridWindow()->GetEventHandler()->ProcessEvent(event);
    }

    // A mouse event on whichever grid window shows the point (client coordinates of the grid).
    void Mouse(wxEventType type, const wxPoint& client, wxWindow* window = nullptr)
    {
        // The header row is drawn by a window of its own above the data window. A point above the
        // data window's top edge therefore belongs to the frozen row window, any other to the data
        // window.
        if (window == nullptr)
            window = client.y < grid->GetGridWindow()->GetPosition().y ? grid->GetFrozenRowGridWindow()
                                                                       : grid->GetGridWindow();
        wxMouseEvent event(type);
        // The receiving window expects coordinates from its own corner. Without this shift a click
        // on a data row would land lower by the height of the header.
        const wxPoint local = client - window->GetPosition();
        event.m_x = local.x;
        event.m_y = local.y;
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
    }

    static wxPoint Centre(const wxRect& rect) { return rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2); }

    // Paints the header and rows 1 to 7 with all columns into a bitmap, independent of the screen.
    // The picture begins at the header's top left corner, so while the grid isn't scrolled a
    // cell's client rectangle gives its place in the picture too.
    wxImage Render()
    {
        int width = 0;
        int height = 0;
        for (int col = 0; col < grid->GetNumberCols(); ++col)
            width += grid->GetColSize(col);
        // The 8 rows measured here are rows 0 to 7 and must agree with the last row passed to
        // Render below, or the picture would be cut off or keep a black strip.
        for (int row = 0; row < 8; ++row)
            height += grid->GetRowSize(row);
        wxBitmap bitmap(width, height, 24);
        {
            // The inner block ends the DC before the bitmap is converted: while a bitmap is
            // selected into a memory DC it must not be used elsewhere.
            wxMemoryDC dc(bitmap);
            // Black shows up wherever the grid paints nothing, so an unpainted place can't pass
            // for a white cell.
            dc.SetBackground(*wxBLACK_BRUSH);
            dc.Clear();
            grid->Render(dc, wxPoint(0, 0), wxSize(width, height), wxGridCellCoords(0, 0),
                wxGridCellCoords(7, grid->GetNumberCols() - 1), wxGRID_DRAW_CELL_LINES);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame = nullptr;
    RecordingGrid* grid = nullptr;
};

// ---- selection by mouse

struct ClickCase
{
    const char* name;
    EGridSelection mode;
    // Row and modifier keys of each click, in order; 0 stands for a click without a key.
    std::vector<std::pair<int, UINT>> clicks;
    std::vector<int> expected;
};

TEST_F(GridCtrlTest, ClicksSelectWholeRows)
{
    const auto single = EGridSelection::SingleRow;
    const auto multiple = EGridSelection::MultipleRows;
    const ClickCase cases[] = {
        {"plain click", single, {{3, 0}}, {3}},
        {"single mode ignores ctrl", single, {{3, 0}, {5, GridKeys::Control}}, {5}},
        {"ctrl adds", multiple, {{3, 0}, {5, GridKeys::Control}}, {3, 5}},
        {"shift takes the range", multiple, {{3, 0}, {6, GridKeys::Shift}}, {3, 4, 5, 6}},
        {"header click selects nothing", multiple, {{3, 0}, {0, 0}}, {3}},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Model().ClearSelection();
        grid->Model().SetSelectionMode(c.mode);
        // Emptied after the selection and the mode have been reset, so that only the reports of
        // the clicks below are judged.
        grid->selections.clear();
        for (const auto& [row, keys] : c.clicks)
            grid->SimulateClick(row, 1, keys);
        EXPECT_EQ(Selected(), c.expected);
        // In the header case the report comes from the first click on row 3; the click on row 0
        // has to leave that selection standing.
        EXPECT_FALSE(grid->selections.empty());
        EXPECT_FALSE(grid->selections.back().keyboard);
    }
}

TEST_F(GridCtrlTest, MouseEventsReachTheCellUnderThePointerAlsoWhenScrolled)
{
    Mouse(wxEVT_LEFT_DOWN, Centre(grid->GetCellRectClient(4, 3)));
    EXPECT_EQ(Selected(), std::vector<int>{4});

    grid->ScrollRowIntoView(55);
    const wxRect header = grid->GetCellRectClient(0, 1);
    EXPECT_EQ(header.y, 0) << "the header row stays at the top";
    // Taken after the scroll, so the rectangle holds the row's present place. Clicking its centre
    // proves that the grid adds the scroll offset when it turns a point into a row.
    const wxRect far = grid->GetCellRectClient(55, 2);
    ASSERT_FALSE(far.IsEmpty());
    EXPECT_TRUE(grid->GetClientRect().Contains(far)) << "row 55 was scrolled into view";
    int row = 0;
    int col = 0;
    ASSERT_TRUE(grid->HitTestCell(Centre(far), row, col));
    EXPECT_EQ(row, 55);
    EXPECT_EQ(col, 2);
    ASSERT_TRUE(grid->HitTestCell(Centre(header), row, col));
    EXPECT_EQ(row, 0);

    Mouse(wxEVT_LEFT_DOWN, Centre(far));
    EXPECT_EQ(Selected(), std::vector<int>{55});
    // The press on the same cell came before, as with a real double click. Only this event may add
    // to doubleClicks, which is why exactly one entry is expected.
    Mouse(wxEVT_LEFT_DCLICK, Centre(far));
    Mouse(wxEVT_RIGHT_DOWN, Centre(grid->GetCellRectClient(54, 1)));
    EXPECT_EQ(grid->doubleClicks, (std::vector<std::pair<int, int>>{{55, 2}}));
    EXPECT_EQ(grid->rightClicks, (std::vector<std::pair<int, int>>{{54, 1}}));
    EXPECT_EQ(Selected(), std::vector<int>{54}) << "the row of the menu is the chosen one";
}

TEST_F(GridCtrlTest, RefusedSelectionLeavesRowsAlone)
{
    // A row is chosen while that is still allowed. Row 2 then has to survive a click and an arrow
    // key, both as the selection and as the current row.
    grid->SimulateClick(2, 1);
    grid->allowSelection = false;
    grid->selections.clear();
    grid->SimulateClick(4, 1);
    PressKey(WXK_DOWN);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_EQ(grid->Model().GetCurrentRow(), 2);
    EXPECT_TRUE(grid->selections.empty());
}

// ---- keys

struct KeyCase
{
    const char* name;
    int startRow;
    std::vector<int> keys;
    // The expected current row, or -1 where the exact row depends on how many rows fit the window.
    int expectedRow;
};

TEST_F(GridCtrlTest, KeysMoveTheSelectedRowOverShownRows)
{
    grid->Model().HideRows(6, 7, true);
    const KeyCase cases[] = {
        {"down", 3, {WXK_DOWN}, 4},
        {"up", 3, {WXK_UP}, 2},
        {"up stops at the first row", 1, {WXK_UP, WXK_UP}, 1},
        {"down passes hidden rows", 5, {WXK_DOWN}, 8},
        {"up passes hidden rows", 8, {WXK_UP}, 5},
        {"end", 3, {WXK_END}, kRows},
        {"home", 30, {WXK_HOME}, 1},
        {"down with nothing current takes the first row", 0, {WXK_DOWN}, 1},
        {"page down moves more than one row", 1, {WXK_PAGEDOWN}, -1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->Model().ClearSelection();
        // Cell (0, 0) stands for nothing current. From there Down has to reach row 1, the first
        // data row.
        grid->Model().SetCurrentCell(c.startRow, c.startRow == 0 ? 0 : 1);
        grid->selections.clear();
        for (int key : c.keys)
            PressKey(key);
        const int row = grid->Model().GetCurrentRow();
        // A page is as tall as the window, so the test asks only for a clear jump: from row 1 to
        // beyond row 3.
        if (c.expectedRow < 0)
            EXPECT_GT(row, 3);
        else
            EXPECT_EQ(row, c.expectedRow);
        EXPECT_EQ(Selected(), std::vector<int>{row});
        ASSERT_FALSE(grid->selections.empty());
        EXPECT_TRUE(grid->selections.back().keyboard);
        // A hidden row has an empty rectangle, so this also shows that the key did not stop on row
        // 6 or 7.
        EXPECT_FALSE(grid->GetCellRectClient(row, 1).IsEmpty());
    }
}

TEST_F(GridCtrlTest, ShiftKeysExtendTheSelectionInMultipleMode)
{
    grid->Model().SetSelectionMode(EGridSelection::MultipleRows);
    grid->SimulateClick(3, 1);
    // Row 3 is the anchor. Each Shift+Down moves the current row and takes in the rows from the
    // anchor to it: 3 to 4, then 3 to 5. The plain Down goes on from row 5, not from the anchor,
    // and leaves row 6 alone.
    PressKey(WXK_DOWN, true);
    PressKey(WXK_DOWN, true);
    EXPECT_EQ(Selected(), (std::vector<int>{3, 4, 5}));
    PressKey(WXK_DOWN);
    EXPECT_EQ(Selected(), std::vector<int>{6});
}

TEST_F(GridCtrlTest, DeleteAndOtherKeysNeverChangeACell)
{
    grid->SimulateClick(2, 1);
    // The text of the whole grid is compared, so a change in any cell's text is noticed, not just
    // in the current one.
    const CString before = grid->Model().ToClipboardText();
    for (int key : std::initializer_list<int>{WXK_DELETE, WXK_BACK, WXK_F2, WXK_RETURN, 'x', WXK_SPACE})
        PressKey(key);
    EXPECT_EQ(grid->Model().ToClipboardText(), before);
    EXPECT_EQ(Selected(), std::vector<int>{2});
    EXPECT_FALSE(grid->IsCellEditControlShown());
}

TEST_F(GridCtrlTest, ProcessGridKeyComesFirst)
{
    grid->SimulateClick(2, 1);
    // Without the hook, Down would move to row 3. Staying on row 2 shows that the grid asks the
    // hook before it handles the key.
    grid->swallowKey = WXK_DOWN;
    PressKey(WXK_DOWN);
    EXPECT_EQ(grid->Model().GetCurrentRow(), 2);
}

TEST_F(GridCtrlTest, RealClicksSelectAndTheWheelScrollsTheDataRows)
{
    const wxRect cell = grid->GetCellRectScreen(3, 1);
    if (!RunXdotool({MoveTo(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)), {"click", "1"}}))
        GTEST_SKIP() << "xdotool is not installed";
    EXPECT_EQ(Selected(), std::vector<int>{3});

    const int before = grid->GetCellRectClient(10, 1).y;
    // X reports a turn of the wheel downwards as button 5. The pointer still rests on the data
    // rows from the click before; scrolling moves row 10 up, so its y gets smaller.
    RunXdotool({{"click", "5"}});
    EXPECT_LT(grid->GetCellRectClient(10, 1).y, before);
    EXPECT_EQ(grid->GetCellRectClient(0, 1).y, 0) << "the header row stays";
}

TEST_F(GridCtrlTest, RightClicksAndTheMenuKeysOpenTheMenuOfTheirChosenRow)
{
    grid->Model().SetSelectionMode(EGridSelection::MultipleRows);
    const auto centre = [this](int row) {
        const wxRect cell = grid->GetCellRectScreen(row, 1);
        return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
    };
    // A right click on a row not chosen chooses it alone before its menu asks for the row.
    grid->SimulateClick(2, 1);
    grid->selections.clear();
    if (!RunXdotool({MoveTo(centre(4)), {"click", "3"}}))
        GTEST_SKIP() << "xdotool is not installed";
    EXPECT_EQ(Selected(), std::vector<int>{4});
    ASSERT_EQ(grid->rightClicks, (std::vector<std::pair<int, int>>{{4, 1}}));
    // Exactly one report: the right click changes the selection once, from row 2 to row 4, and
    // does not report it again when the menu is asked for.
    ASSERT_EQ(grid->selections.size(), 1u);
    EXPECT_EQ(grid->selections[0].first, 4);

    // A right click inside the selection keeps the whole selection for the menu.
    grid->SimulateClick(6, 1, GridKeys::Control);
    grid->selections.clear();
    RunXdotool({MoveTo(centre(6)), {"click", "3"}});
    EXPECT_EQ(Selected(), (std::vector<int>{4, 6}));
    EXPECT_TRUE(grid->selections.empty());
    EXPECT_EQ(grid->rightClicks.back(), (std::pair<int, int>{6, 1}));

    // The keyboard: Down moves to row 7, the menu key and Shift+F10 open its menu at the first
    // shown column; a column hidden by the grid moves that cell on.
    grid->rightClicks.clear();
    // Column 0 has no width and column 1 is now hidden, so column 2 is the first shown one and the
    // menu keys must report (7, 2).
    grid->hiddenByHook = 1;
    grid->ApplyShape();
    // Row 6 is current after the right click, so Down goes to row 7 and reduces the selection to
    // it. Of the three keys that follow, two ask for the menu and the plain F10 does not, hence
    // two entries.
    RunXdotool({{"key", "Down"}, {"key", "Menu"}, {"key", "shift+F10"}, {"key", "F10"}});
    EXPECT_EQ(grid->Model().GetCurrentRow(), 7);
    EXPECT_EQ(grid->rightClicks, (std::vector<std::pair<int, int>>{{7, 2}, {7, 2}})) << "F10 alone is the menu bar's";
    EXPECT_EQ(Selected(), std::vector<int>{7});
}

// The agent who walks the rows with the arrows reaches a row's action and its menu by key:
// Return does what a double click on the current row does, Shift+F10 and the menu key open
// its menu with the first item selected, so that Return right after takes it.
TEST_F(GridCtrlTest, ReturnActsOnTheCurrentRowAndTheMenuKeysOpenItsMenuOnTheFirstItem)
{
    grid->SimulateClick(3, 1);
    // Real keys go to the window that has the focus, so it is set explicitly before the first key
    // is sent.
    grid->GetGridWindow()->SetFocus();
    if (!RunXdotool({{"key", "Down"}, {"key", "Return"}, {"key", "KP_Enter"}, {"key", "shift+Return"}}))
        GTEST_SKIP() << "xdotool is not installed";
    // Down moves from row 3 to row 4 and the column stays 1, so each of the two accepted keys
    // reports (4, 1).
    EXPECT_EQ(grid->doubleClicks, (std::vector<std::pair<int, int>>{{4, 1}, {4, 1}}))
        << "Return and the keypad's Enter act, Shift+Return does not";
    EXPECT_EQ(Selected(), std::vector<int>{4});

    grid->popUpMenu = true;
    for (const char* key : {"shift+F10", "Menu"}) {
        SCOPED_TRACE(key);
        grid->menuSelections.clear();
        RunXdotool({{"key", key}});
        // The entry is written by the timer inside the menu's own loop, perhaps after the key
        // command has returned. The 5 seconds exceed the 3 the timer allows itself, so a menu
        // without a selected item still reports its 0 in time.
        ASSERT_TRUE(RunLoopUntil([this] { return !grid->menuSelections.empty(); }, std::chrono::seconds(5)));
        EXPECT_EQ(grid->menuSelections, std::vector<int>{1});
    }
}

TEST(GridCtrlFocus, TabLeavesTheGridForTheNextControl)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("grid focus"), wxDefaultPosition, wxSize(400, 300));
    // A wxPanel moves the focus between its children on Tab. The fixture's frame has neither a
    // panel nor a second control, so this test builds its own window.
    wxPanel* panel = new wxPanel(frame);
    CGridCtrl* grid = new CGridCtrl(panel, wxID_ANY, wxPoint(0, 0), wxSize(300, 200));
    wxButton* next = new wxButton(panel, wxID_ANY, wxS("Weiter"), wxPoint(0, 220));
    grid->Model().SetColCount(2);
    grid->Model().SetRowCount(3);
    grid->Model().SetValue(1, 1, L"Erste");
    frame->Show();
    ASSERT_TRUE(vel::test::WaitUntilShown(*frame));

    // A click puts the keyboard into the grid, Down chooses the first row, Tab moves on.
    const wxRect cell = grid->GetCellRectScreen(2, 1);
    // The click chooses row 2 and Up moves to row 1. The selection of row 1 checked below thus
    // shows that a key reached the grid before Tab left it.
    if (!RunXdotool({MoveTo(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)), {"click", "1"},
            {"key", "Up"}, {"key", "Tab"}}))
        GTEST_SKIP() << "xdotool is not installed";
    EXPECT_EQ(grid->Model().GetSelectedRows(false), std::vector<int>{1});
    EXPECT_EQ(wxWindow::FindFocus(), next);
    frame->Destroy();
}

// ---- the header drop-down

TEST_F(GridCtrlTest, HeaderComboListsTheChoicesAndReportsTheChosenOne)
{
    // With true the grid takes over the combo and deletes it; the test keeps a pointer only for
    // looking at it.
    grid->RegisterCombo(new CGridComboWnd(*grid, kComboId), true);
    CGridComboWnd* combo = grid->GetCombo();
    // The header's own text, Preis, is not among the choices. Set to the first choice, it gives
    // the list an entry to mark when it opens, index 0.
    grid->Model().SetValue(0, 2, L"alle");

    grid->SimulateClick(0, 1);  // a plain header cell has no list
    EXPECT_FALSE(combo->IsDroppedDown());
    grid->SimulateClick(0, 2);
    ASSERT_TRUE(combo->IsDroppedDown());
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetLBText(1), CString(L"bis 500"));
    EXPECT_EQ(combo->GetMarkedIndex(), 0) << "the cell's value is marked";
    const wxRect list = combo->GetListScreenRect();
    const wxRect cell = grid->GetCellRectScreen(0, 2);
    EXPECT_EQ(list.GetLeft(), cell.GetLeft());
    EXPECT_GE(list.GetTop(), cell.GetBottom());
    EXPECT_EQ(list.width, cell.width);
    EXPECT_TRUE(vel::test::ReadyForPicture());
    vel::test::Screenshot("grid-combo-open");

    // Stands for picking the third entry. It must close the list, store the text in the header
    // cell and report the combo's id, in that the hook already reads the new value.
    combo->SimulateChoice(2);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(grid->comboChanges, (std::vector<std::pair<int, std::wstring>>{{kComboId, L"bis 1000"}}));
    EXPECT_TRUE(Selected().empty());
}

TEST_F(GridCtrlTest, HeaderComboWorksWithTheKeyboard)
{
    grid->RegisterCombo(new CGridComboWnd(*grid, kComboId), true);
    CGridComboWnd* combo = grid->GetCombo();

    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    // Nothing is marked at first, since Preis is no choice. The mark goes to 0, to 1 and back to
    // 0.
    PressKey(WXK_DOWN);
    PressKey(WXK_DOWN);
    PressKey(WXK_UP);
    EXPECT_EQ(combo->GetMarkedIndex(), 0);
    // Escape closes the list without a report and leaves the cell's text alone, although an entry
    // was marked.
    PressKey(WXK_ESCAPE);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_TRUE(grid->comboChanges.empty());
    EXPECT_EQ(grid->Model().GetValue(0, 2), CString(L"Preis"));
    EXPECT_TRUE(Selected().empty()) << "the keys went to the list, not the rows";

    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    // The list starts afresh without a mark, so two steps down reach index 1, bis 500, and Return
    // takes it. This is the single change reported in the whole test.
    PressKey(WXK_DOWN);
    PressKey(WXK_DOWN);
    PressKey(WXK_RETURN);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(grid->Model().GetValue(0, 2), CString(L"bis 500"));
    EXPECT_EQ(grid->comboChanges.size(), 1u);
}

TEST_F(GridCtrlTest, RealKeysChooseFromTheOpenList)
{
    grid->RegisterCombo(new CGridComboWnd(*grid, kComboId), true);
    CGridComboWnd* combo = grid->GetCombo();
    const wxRect cell = grid->GetCellRectScreen(0, 2);
    const auto clickHeader = MoveTo(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2));
    if (!RunXdotool({clickHeader, {"click", "1"}}))
        GTEST_SKIP() << "xdotool is not installed";
    const auto droppedDown = [combo] { return combo->IsDroppedDown(); };
    const auto closed = [combo] { return !combo->IsDroppedDown(); };
    // A real click takes effect when the loop gets to it, so the state is waited for instead of
    // checked at once. Keys sent before the list is open would move the rows.
    ASSERT_TRUE(RunLoopUntil(droppedDown, std::chrono::seconds(5)));
    RunXdotool({{"key", "Down"}, {"key", "Down"}, {"key", "Return"}});
    EXPECT_TRUE(RunLoopUntil(closed, std::chrono::seconds(5)));
    EXPECT_EQ(grid->Model().GetValue(0, 2), CString(L"bis 500"));

    RunXdotool({{"click", "1"}});  // the pointer is still over the header cell
    ASSERT_TRUE(RunLoopUntil(droppedDown, std::chrono::seconds(5)));
    // The cell now holds bis 500, so the reopened list marks index 1. Up moves the mark and Escape
    // drops that move, which is why the value and the number of reports stay the same below.
    EXPECT_EQ(combo->GetMarkedIndex(), 1);
    RunXdotool({{"key", "Up"}, {"key", "Escape"}});
    EXPECT_TRUE(RunLoopUntil(closed, std::chrono::seconds(5)));
    EXPECT_EQ(grid->Model().GetValue(0, 2), CString(L"bis 500"));
    EXPECT_EQ(grid->comboChanges.size(), 1u);
}

TEST_F(GridCtrlTest, ShortcutsReachTheWindowAroundTheGrid)
{
    // The frame's accelerators see only the keys the grid passes on: a focused grid must not
    // swallow the program's shortcuts.
    constexpr int kCommand = wxID_HIGHEST + 7;
    int commands = 0;
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, kCommand);
    auto* menu = new wxMenu;
    menu->Append(kCommand, wxS("&Neu\tCtrl+N"));
    menu->Append(kCommand + 1, wxS("&Suchen\tF10"));
    auto* bar = new wxMenuBar;
    bar->Append(menu, wxS("&Datei"));
    frame->SetMenuBar(bar);
    frame->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++commands; }, kCommand + 1);
    const wxRect cell = grid->GetCellRectScreen(2, 1);
    if (!RunXdotool({MoveTo(cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2)), {"click", "1"}}))
        GTEST_SKIP() << "xdotool is not installed";
    const auto gridHasFocus = [&] {
        // The focus may sit in one of the grid's inner windows, so the search climbs through the
        // parents until it meets the grid or runs out of windows.
        for (wxWindow* window = wxWindow::FindFocus(); window != nullptr; window = window->GetParent())
            if (window == grid)
                return true;
        return false;
    };
    RunLoopUntil(gridHasFocus, std::chrono::seconds(3));
    ASSERT_TRUE(gridHasFocus());
    const std::vector<int> selectedBefore = Selected();
    RunXdotool({{"key", "ctrl+n"}});
    RunXdotool({{"key", "F10"}, {"key", "x"}});
    // The count is 2 when Ctrl+N and F10 have each arrived once. The x is no shortcut: it must add
    // no command, start no cell editor and leave the selection alone.
    RunLoopUntil([&] { return commands == 2; }, std::chrono::seconds(3));
    EXPECT_EQ(commands, 2);
    EXPECT_EQ(Selected(), selectedBefore);
    EXPECT_FALSE(grid->IsCellEditControlShown());
}

TEST_F(GridCtrlTest, AComboTheGridDoesNotOwnMayGoFirstOrLast)
{
    auto combo = std::make_unique<CGridComboWnd>(*grid, kComboId);
    grid->RegisterCombo(combo.get(), false);
    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    // The combo goes while its list is open. It has to take the list down and sign off from the
    // grid, so that the grid holds no pointer to it and a later click on the header finds no list
    // to open.
    combo.reset();
    EXPECT_EQ(grid->GetCombo(), nullptr);
    EXPECT_FALSE(grid->DropDownHeaderCombo(2));
    grid->SimulateClick(0, 2);

    auto outliving = std::make_unique<CGridComboWnd>(*grid, kComboId);
    grid->RegisterCombo(outliving.get(), false);
    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    // Now the other order: the grid goes first, with the list open, and the combo lives on. The
    // pointer is cleared next, since the fixture's helpers would otherwise use a deleted grid.
    delete grid;  // its list goes with it
    grid = nullptr;
    EXPECT_FALSE(outliving->IsDroppedDown());
    // A choice made without a grid must have no effect; above all it must not write to the deleted
    // grid's model.
    outliving->SimulateChoice(0);
    outliving.reset();
}

TEST_F(GridCtrlTest, DropDownRectOfTheComboIsHonoured)
{
    grid->RegisterCombo(new WideningCombo(*grid, kComboId), true);
    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    // The column is 70 pixels wide, below the limit of 80, so the hook widens the list to 150. At
    // 120 the proposed width comes back unchanged.
    EXPECT_EQ(grid->GetCombo()->GetListScreenRect().width, 70 + 80);
    grid->GetCombo()->CloseUp();
    grid->SetColWidthPixels(2, 120);
    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    EXPECT_EQ(grid->GetCombo()->GetListScreenRect().width, 120);
}

// ---- columns

TEST_F(GridCtrlTest, DraggingAHeaderBorderResizesUnlessRefused)
{
    const wxRect price = grid->GetCellRectClient(0, 2);
    // The last pixel of column 2, where a press takes hold of the border instead of the cell.
    // Column 2 starts at 140 and is 70 wide, so this is x = 209.
    const wxPoint border(price.GetRight(), price.y + price.height / 2);
    wxWindow* header = grid->GetFrozenRowGridWindow();
    ASSERT_NE(header, nullptr);

    Mouse(wxEVT_LEFT_DOWN, border, header);
    // 70 - 65 = 5 pixels, below the 10 the hook demands, so the old width has to come back. The
    // second drag can then start from the same border and gives 70 + 30 = 100.
    Mouse(wxEVT_MOTION, border + wxPoint(-65, 0), header);
    Mouse(wxEVT_LEFT_UP, border + wxPoint(-65, 0), header);
    EXPECT_EQ(grid->GetColWidthPixels(2), 70) << "5 pixels are refused";

    Mouse(wxEVT_LEFT_DOWN, border, header);
    Mouse(wxEVT_MOTION, border + wxPoint(30, 0), header);
    Mouse(wxEVT_LEFT_UP, border + wxPoint(30, 0), header);
    EXPECT_EQ(grid->GetColWidthPixels(2), 100);
    EXPECT_EQ(grid->resizes, (std::vector<std::pair<int, int>>{{2, 5}, {2, 100}}));
    EXPECT_TRUE(grid->comboChanges.empty());
    EXPECT_TRUE(Selected().empty());
}

TEST_F(GridCtrlTest, KeyColumnAndHiddenColumnsAndRowsTakeNoSpace)
{
    EXPECT_EQ(grid->GetColWidthPixels(0), 0);
    EXPECT_EQ(grid->GetCellRectClient(1, 1).x, 0);
    grid->Model().HideColumn(3, true);
    grid->hiddenByHook = 4;
    // Changing the model after the hook's switch makes the grid work out its shape anew, so the
    // width of column 4 read below already follows the hook.
    grid->Model().HideRows(2, 2, true);
    EXPECT_EQ(grid->GetColWidthPixels(3), 0);
    EXPECT_EQ(grid->GetColWidthPixels(4), 0);
    EXPECT_TRUE(grid->GetCellRectClient(2, 1).IsEmpty());
    // GetBottom is the last pixel inside a rectangle, so the next row begins one further on. Row 3
    // following row 1 without a gap shows that the hidden row takes no height.
    EXPECT_EQ(grid->GetCellRectClient(3, 1).y, grid->GetCellRectClient(1, 1).GetBottom() + 1);

    grid->Model().HideColumn(3, false);
    EXPECT_EQ(grid->GetColWidthPixels(3), 70) << "a column shown again gets its width back";
    grid->SetColWidthPixels(4, 90);  // stored while the hook hides it
    EXPECT_EQ(grid->GetColWidthPixels(4), 0);
    // The width set while the column was hidden must have been kept: shown again, the column has
    // 90 pixels, not the 70 from before.
    grid->hiddenByHook = -1;
    grid->ApplyShape();
    EXPECT_EQ(grid->GetColWidthPixels(4), 90);
}

TEST_F(GridCtrlTest, FillsChangeTheRowCountOnceTheLockIsReleased)
{
    CGridModel& model = grid->Model();
    model.SetFillLock(true);
    model.SetRowCount(500);
    // The grid counts the header as well: 61 rows before, 501 after the release, and 1 when the
    // model has no data rows left.
    EXPECT_EQ(grid->GetNumberRows(), kRows + 1) << "nothing happens under the lock";
    model.SetFillLock(false);
    EXPECT_EQ(grid->GetNumberRows(), 501);
    model.SetRowCount(0);
    EXPECT_EQ(grid->GetNumberRows(), 1);
    model.SetRowCount(3);
    // The grid has just shrunk to its header and grown again; the header must still be frozen and
    // at the top.
    EXPECT_EQ(grid->GetNumberFrozenRows(), 1);
    EXPECT_EQ(grid->GetCellRectClient(0, 1).y, 0);
}

// ---- tips

TEST_F(GridCtrlTest, CellTooltipAndCutOffTextTip)
{
    grid->Model().MutableCell(3, 2)->tooltip = L"Preis pro Person";
    grid->Model().SetValue(4, 2, L"ein Text, der in 70 Pixel nicht passt");
    wxWindow* window = grid->GetGridWindow();

    // A cell's own tip is set while the motion event is handled, so it can be checked at once. The
    // tip for a cut-off text comes after a delay and has to be waited for.
    Mouse(wxEVT_MOTION, Centre(grid->GetCellRectClient(3, 2)));
    EXPECT_EQ(window->GetToolTipText(), wxS("Preis pro Person"));

    Mouse(wxEVT_MOTION, Centre(grid->GetCellRectClient(4, 2)));
    // The tip of row 3 must go as soon as the pointer reaches another cell, before the new one is
    // due.
    EXPECT_TRUE(window->GetToolTipText().empty());
    EXPECT_TRUE(RunLoopUntil([&] { return !window->GetToolTipText().empty(); }, std::chrono::seconds(3)));
    EXPECT_EQ(window->GetToolTipText(), wxS("ein Text, der in 70 Pixel nicht passt"));

    Mouse(wxEVT_MOTION, Centre(grid->GetCellRectClient(5, 2)));
    // Nothing to wait on for a tip that must not come: the loop runs past the tip's delay.
    RunLoopUntil([] { return false; }, vel::test::Patience(std::chrono::milliseconds(700)));
    EXPECT_TRUE(window->GetToolTipText().empty()) << "a text that fits has no tip";
}

TEST_F(GridCtrlTest, ATipGoesWithAPressAndBeforeTheHeaderListAndIsNeverShownLate)
{
    grid->Model().MutableCell(3, 2)->tooltip = L"Preis pro Person";
    grid->Model().MutableCell(0, 2)->tooltip = L"Preisfilter";
    grid->Model().SetValue(4, 2, L"ein Text, der in 70 Pixel nicht passt");
    wxWindow* window = grid->GetGridWindow();
    wxWindow* header = grid->GetFrozenRowGridWindow();
    const auto screen = [this](int row, int col) {
        const wxRect cell = grid->GetCellRectScreen(row, col);
        return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
    };

    // The pointer rests on a cell with a tip; a press (the double click that opens a frame over
    // the grid) takes it away.
    if (!RunXdotool({MoveTo(screen(3, 2) + wxPoint(-3, 0)), MoveTo(screen(3, 2))}))
        GTEST_SKIP() << "xdotool is not installed";
    EXPECT_EQ(window->GetToolTipText(), wxS("Preis pro Person"));
    RunXdotool({{"click", "1"}});
    EXPECT_TRUE(window->GetToolTipText().empty());

    // A press while the cut-off text waits for its tip: the tip never comes.
    RunXdotool({MoveTo(screen(4, 2)), {"click", "--repeat", "2", "1"}});
    // Nothing to wait on for a tip that must not come: the loop runs past the tip's delay.
    RunLoopUntil([] { return false; }, vel::test::Patience(std::chrono::milliseconds(900)));
    EXPECT_TRUE(window->GetToolTipText().empty()) << "the cut-off text's tip came after the press";

    // The header filter's tip goes when its list drops down over the place it stood.
    RunXdotool({MoveTo(screen(0, 2) + wxPoint(-3, 0)), MoveTo(screen(0, 2))});
    // The header row is a window of its own and carries its own tip, so the data window's tip says
    // nothing about it.
    EXPECT_EQ(header->GetToolTipText(), wxS("Preisfilter"));
    grid->RegisterCombo(new CGridComboWnd(*grid, kComboId), true);
    ASSERT_TRUE(grid->DropDownHeaderCombo(2));
    EXPECT_TRUE(header->GetToolTipText().empty());
    grid->GetCombo()->CloseUp();
}

// ---- painting

TEST_F(GridCtrlTest, CellsArePaintedFromTheirStyle)
{
    CGridModel& model = grid->Model();
    // The ranges run from first row and column to last row and column; here both corners are the
    // same cell. The settings sit in separate cells, so that each sampled pixel tests one of them.
    model.SetInterior(3, 3, 3, 3, RGB(0, 160, 0));
    model.SetBold(1, 1, 1, 1, true);
    model.MutableCell(3, 4)->borders = GridBorder::Bottom;
    model.MutableCell(3, 4)->borderColour = RGB(0, 0, 255);
    model.MutableCell(0, 4)->noFrame = true;
    grid->SimulateClick(2, 1);
    // The grid has not been scrolled, so the client rectangles used below fit the picture without
    // conversion.
    const wxImage picture = Render();
    KeepScreenshot(picture, "grid-cells.png");

    const auto centre = [&](int row, int col) { return Centre(grid->GetCellRectClient(row, col)); };
    const auto pixel = [&](wxPoint point) { return PixelAt(picture, point.x, point.y); };
    const wxRect header = grid->GetCellRectClient(0, 3);
    EXPECT_EQ(pixel(wxPoint(header.x + 3, header.y + 3)), wxColour(240, 240, 240)) << "header face";
    EXPECT_EQ(pixel(header.GetTopLeft()), *wxWHITE) << "3-D frame";
    const wxRect plainHeader = grid->GetCellRectClient(0, 4);
    EXPECT_EQ(pixel(plainHeader.GetTopLeft()), wxColour(240, 240, 240)) << "no frame";
    // Column 3 has no text in the data rows, so the centre of its cells shows the background and
    // no letter can cover the sampled pixel.
    EXPECT_EQ(pixel(centre(3, 3)), wxColour(0, 160, 0)) << "interior";
    EXPECT_EQ(pixel(centre(5, 3)), *wxWHITE) << "default interior";
    EXPECT_EQ(pixel(wxPoint(grid->GetCellRectClient(2, 3).x + 3, centre(2, 3).y)), wxColour(255, 204, 102))
        << "the selection colour of OnQueryCellStyle";
    const wxRect bordered = grid->GetCellRectClient(3, 4);
    // One pixel above the cell's last one, which the grid line takes.
    EXPECT_EQ(pixel(wxPoint(bordered.x + 5, bordered.GetBottom() - 1)), wxColour(0, 0, 255)) << "bottom border";
    EXPECT_EQ(pixel(centre(1, 5) + wxPoint(0, -5)), *wxWHITE) << "check box inside";
    const wxRect combo = grid->GetCellRectClient(0, 2);
    EXPECT_EQ(pixel(wxPoint(combo.GetRight() - 8, combo.y + combo.height / 2)), *wxBLACK) << "drop-down mark";
}

// A value longer than its column ends in an ellipsis within the column; one that fits stays whole.
TEST(GridCellText, ACutValueEndsInAnEllipsisAndAFittingOneStaysWhole)
{
    wxBitmap bitmap(200, 40);
    wxMemoryDC dc(bitmap);
    dc.SetFont(*wxNORMAL_FONT);
    const wxString room = wxString::FromUTF8("Pokój dwuosobowy z widokiem na morze");
    // The text's width in this DC's font is the yardstick for all cases, so the test holds for
    // whatever font the system has.
    const int whole = dc.GetTextExtent(room).x;
    struct Case
    {
        int width;
        bool cut;
    };
    // The cases sit right at the limit: a column exactly as wide as the text must not cut it, one
    // pixel less must.
    for (const Case& c : {Case{whole, false}, Case{whole + 30, false}, Case{whole - 1, true}, Case{whole / 3, true}}) {
        const wxString shown = CGridCellPainter::FittedText(dc, room, c.width);
        EXPECT_LE(dc.GetTextExtent(shown).x, c.width) << c.width;
        if (c.cut) {
            // EndsWith puts the part before the dots here. It must be a non-empty beginning of the
            // text, so an ellipsis alone or letters changed on the way would fail.
            wxString kept;
            EXPECT_TRUE(shown.EndsWith(wxS("..."), &kept)) << c.width << ": " << shown;
            EXPECT_TRUE(!kept.empty() && room.StartsWith(kept)) << shown;
        } else {
            EXPECT_EQ(shown, room) << c.width;
        }
    }
    // A cell's thousand letters, wide and narrow ones: the cut still ends in the ellipsis.
    for (const wxString& letter : {wxString("W"), wxString("i"), wxString(".")}) {
        const wxString full(letter[0], 1000);
        const wxString shown = CGridCellPainter::FittedText(dc, full, 120);
        EXPECT_LE(dc.GetTextExtent(shown).x, 120) << letter;
        EXPECT_TRUE(shown.EndsWith(wxS("..."))) << letter << ": " << shown.length();
        // More than the three dots must be left: at 120 pixels at least one letter fits in front
        // of them. For the full stops, the length is what tells a real remainder from the ellipsis
        // alone.
        EXPECT_GT(shown.length(), 3u) << letter;
    }
}

TEST_F(GridCtrlTest, ScreenshotOfTheGrid)
{
    grid->Model().SetSelectionMode(EGridSelection::MultipleRows);
    grid->Model().SetInterior(0, 1, 0, kCols, RGB(253, 243, 205));
    grid->Model().SetTextColour(0, 2, 0, 2, RGB(200, 0, 0));
    grid->SetGridLineColour(RGB(204, 102, 0));
    grid->SimulateClick(2, 1);
    grid->SimulateClick(4, 1, GridKeys::Control);
    // Row 41 lies below the window's first page. The window's picture shows it after the scroll,
    // while Render still draws rows 0 to 7 and so shows rows 2 and 4 as chosen.
    grid->SimulateClick(41, 1, GridKeys::Control);
    grid->ScrollRowIntoView(41);
    frame->Raise();
    EXPECT_TRUE(vel::test::ReadyForPicture());
    vel::test::Screenshot("grid-window");
    KeepScreenshot(Render(), "grid-rendered.png");
    SUCCEED();
}

}  // namespace

// ---- the focus ring

// A grid with the keyboard frames the row the keys work on with the theme's focus ring: before
// any key the first shown row (Down, Return and the menu key act on it), after a click the
// clicked row; the other rows and a grid without the keyboard show no ring.
TEST_F(GridCtrlTest, TheFocusedGridFramesTheRowTheKeysWorkOn)
{
    // With row 1 hidden the first shown row is row 2, which tells a ring on the first shown row
    // from a ring fixed to row 1.
    grid->Model().HideRows(1, 1, true);
    auto* other = new wxButton(frame, wxID_ANY, wxS("weg"), wxPoint(0, 250));
    ASSERT_TRUE(vel::test::FocusTopLevel(*frame));
    // The button takes the keyboard away from the grid, so the pictures taken next are a baseline
    // without a ring.
    other->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == other; }));
    EXPECT_EQ(grid->FocusRingRow(), -1);
    const wxImage withoutFocus = Render();
    // The ring of the focus the grid had when the frame showed has gone from the screen.
    ASSERT_TRUE(vel::test::RunLoopUntilQueueHandled() && vel::test::RunLoopUntilFramesPainted());
    // Taken from the data window alone, so its rows count from that window's top and not from the
    // header.
    const wxImage screenWithout = vel::test::WindowPicture(*grid->GetGridWindow());

    grid->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return grid->FocusRingRow() >= 0; }));
    // On the screen too, without a repaint asked for: the row is painted anew at the focus.
    const auto ringOnScreen = [&] {
        const wxImage screen = vel::test::WindowPicture(*grid->GetGridWindow());
        const wxRect row = grid->RowSpan(2);
        // The client rectangle counts from the grid's corner; subtracting the data window's
        // position gives the row's place in the window picture.
        const int top = grid->GetCellRectClient(2, 1).y - grid->GetGridWindow()->GetPosition().y;
        int changed = 0;
        // The loops stop at the picture's edge, because the row may reach beyond the part of the
        // window that is on the screen.
        for (int y = top; y < std::min(top + row.height, screen.GetHeight()); ++y)
            for (int x = 0; x < std::min(row.width, screen.GetWidth()); ++x)
                changed += PixelAt(screen, x, y) != PixelAt(screenWithout, x, y) ? 1 : 0;
        // More than 10 changed pixels are asked for, so a few stray ones don't pass for a ring
        // around the row.
        return changed > 10;
    };
    EXPECT_TRUE(RunLoopUntil(ringOnScreen)) << "the ring on the screen";
    EXPECT_EQ(grid->FocusRingRow(), 2) << "the first shown row, row 1 is hidden";
    const auto rowDiffers = [&](const wxImage& a, const wxImage& b, int row) {
        const wxRect span = grid->GetCellRectClient(row, 1).Union(grid->GetCellRectClient(row, kCols));
        // Unlike the window picture, the rendered one starts with the header, so the row's place
        // is measured from the top of row 0.
        const int top = grid->GetCellRectClient(row, 1).y - grid->GetCellRectClient(0, 1).y;
        for (int y = top; y < top + span.height; ++y)
            for (int x = 0; x < span.GetRight(); ++x)
                if (PixelAt(a, x, y) != PixelAt(b, x, y))
                    return true;
        return false;
    };
    const wxImage focused = Render();
    KeepScreenshot(focused, "grid-focus-ring.png");
    EXPECT_TRUE(rowDiffers(withoutFocus, focused, 2)) << "the ring is drawn around the first shown row";
    EXPECT_FALSE(rowDiffers(withoutFocus, focused, 3)) << "and around no other";

    grid->SimulateClick(4, 1);
    EXPECT_EQ(grid->FocusRingRow(), 4);
    // Row 2 must look as it did without focus. Row 4 isn't compared with the baseline, since its
    // selection colour alone would make it differ.
    EXPECT_FALSE(rowDiffers(withoutFocus, Render(), 2)) << "the ring left the first shown row";

    other->SetFocus();
    ASSERT_TRUE(RunLoopUntil([&] { return grid->FocusRingRow() < 0; })) << "the ring goes with the keyboard";
}
