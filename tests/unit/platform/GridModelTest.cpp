/*
 * Drives CGridModel through its public calls and reads back cells, row order, selection, reports
 * and clipboard text. A test that needs a model builds its own and sets the column and row counts
 * before the values, because writes outside the grid are dropped. Row 0 is the header, and column
 * 0 often carries an id by which a row can be followed through sorts, removals and refills. Where
 * an outcome is too long to write out, a second record kept beside the model, a stable sort or a
 * plain scan gives the expected one.
 */
#include "platform/GridModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Counts what the model tells its view.
class RecordingListener : public IGridModelListener
{
public:
    // A change of the whole grid is only counted, while a change of cells is kept with its
    // corners, so a test can tell a full redraw from a report of single ranges.
    void GridChanged() override { ++gridChanged; }
    void CellsChanged(int row1, int col1, int row2, int col2) override { ranges.push_back({row1, col1, row2, col2}); }
    int gridChanged = 0;
    std::vector<std::vector<int>> ranges;
};

// Column 0 holds each row's id, so a test reads the row order from it.
std::vector<std::wstring> IdsInOrder(const CGridModel& model)
{
    std::vector<std::wstring> ids;
    // Starts at 1 because row 0 is the header and takes no part in the row order.
    for (int row = 1; row <= model.GetRowCount(); ++row)
        ids.push_back(model.GetValue(row, 0).Std());
    return ids;
}

std::vector<int> Selected(const CGridModel& model)
{
    // With false the current row does not stand in for an empty selection, so a test sees just
    // what was really selected.
    return model.GetSelectedRows(false);
}

// A hotel list as the result grids fill it: name, price (German), stars, travel date.
struct HotelRow
{
    const wchar_t* id;
    const wchar_t* name;
    const wchar_t* price;
    const wchar_t* stars;
    const wchar_t* date;
};

// The gaps and repeats are there for the sorts: h4 has no price, h5 no stars and h6 no date, h2
// and h5 share a date, and the stars 3 and 4 occur twice, which shows whether equal keys keep
// their order.
const HotelRow kHotels[] = {
    {L"h1", L"Zugspitzblick", L"1.234,50", L"4", L"01.08.24"},
    {L"h2", L"Ägäis Resort", L"899", L"5", L"15.07.24"},
    {L"h3", L"adler", L"-20", L"3", L"31.12.23"},
    {L"h4", L"Übersee", L"", L"4", L"02.01.25"},
    {L"h5", L"Alpenhof", L"999,99", L"", L"15.07.24"},
    {L"h6", L"Überfahrt", L"12.345", L"3", L""},
};

constexpr int kName = 1;
constexpr int kPrice = 2;
constexpr int kStars = 3;
constexpr int kDate = 4;

// The counts come first, since a value set outside the grid is ignored. A column count of 4 gives
// the columns 0 to 4, with the id in column 0, and the hotels land in rows 1 to 6.
void FillHotels(CGridModel& model)
{
    model.SetColCount(4);
    model.SetRowCount(static_cast<int>(std::size(kHotels)));
    int row = 1;
    for (const HotelRow& hotel : kHotels) {
        model.SetValue(row, 0, hotel.id);
        model.SetValue(row, kName, hotel.name);
        model.SetValue(row, kPrice, hotel.price);
        model.SetValue(row, kStars, hotel.stars);
        model.SetValue(row, kDate, hotel.date);
        ++row;
    }
}

// ---- key comparison

struct KeyCase
{
    const wchar_t* left;
    const wchar_t* right;
    int expected;
};

// A dot before three digits groups thousands, so "12.345" is above "999", but "3.5" is a decimal
// below "4". "12," is no number and sorts as a text after "12". Texts that are equal once folded
// are told apart by their characters: "abc" comes after "ABC" because 'a' has the higher code.
TEST(GridModelCompareKeys, OrdersNumbersDatesAndTextsAsTheAgentReadsThem)
{
    const KeyCase cases[] = {
        // numbers, not texts: "9" before "10"
        {L"9", L"10", -1},
        {L"-12", L"3", -1},
        {L"-12", L"-3", -1},
        {L"1.234,50", L"999,99", 1},
        {L"1.234,50", L"1234,5", 0},
        {L"12,50", L"12,5", 0},
        {L"12.345", L"999", 1},
        {L"3.5", L"4", -1},
        {L" 7 ", L"7", 0},
        // dates, two- and four-digit years, compared by year first
        {L"31.12.23", L"01.01.24", -1},
        {L"15.07.24", L"01.08.24", -1},
        {L"01.08.2024", L"15.07.2024", 1},
        {L"31.12.99", L"01.01.00", -1},
        {L"5.3.24", L"05.03.2024", 0},
        // texts: case and umlauts folded, then ordinal
        {L"adler", L"Alpenhof", -1},
        {L"Ägäis", L"Agais", 1},
        {L"Ägäis", L"Alpen", -1},
        {L"Übersee", L"Ulm", -1},
        {L"Straße", L"Strasse", 1},
        {L"Strasse", L"Strasze", -1},
        {L"abc", L"ABC", 1},
        // empty keys after everything
        {L"", L"-5", 1},
        {L"", L"Zürich", 1},
        {L"", L"  ", 0},
        // mixed kinds: numbers, then dates, then texts
        {L"10", L"1a", -1},
        {L"31.12.24", L"9", 1},
        {L"31.12.24", L"Abend", -1},
        {L"12,", L"12", 1},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::wstring(c.left) + L" <> " + c.right);
        EXPECT_EQ(CGridModel::CompareKeys(c.left, c.right), c.expected);
        // Swapping the keys must flip the sign, and equal keys must stay at 0. A sort needs this
        // symmetry, as it may ask for a pair in either order.
        EXPECT_EQ(CGridModel::CompareKeys(c.right, c.left), -c.expected);
    }
}

// ---- sorting

struct SortCase
{
    const char* name;
    int keyColumn;
    bool descending;
    std::vector<std::wstring> expectedIds;
};

// Ascending by price gives -20, 899, 999,99, 1.234,50, 12.345 and then the empty key of h4.
// Descending turns the key comparison round, so the empty key leads there. Equal keys are not
// turned round: h1 stays before h4 and h3 before h6 in both directions of the stars.
TEST(GridModelSort, SortsByTheKeyColumnStablyWithEmptyKeysLast)
{
    const SortCase cases[] = {
        {"price ascending", kPrice, false, {L"h3", L"h2", L"h5", L"h1", L"h6", L"h4"}},
        {"price descending", kPrice, true, {L"h4", L"h6", L"h1", L"h5", L"h2", L"h3"}},
        {"stars ascending keeps equal stars in order", kStars, false, {L"h3", L"h6", L"h1", L"h4", L"h2", L"h5"}},
        {"stars descending keeps equal stars in order", kStars, true, {L"h5", L"h2", L"h1", L"h4", L"h3", L"h6"}},
        {"dates", kDate, false, {L"h3", L"h2", L"h5", L"h1", L"h4", L"h6"}},
        {"names with umlauts", kName, false, {L"h3", L"h2", L"h5", L"h6", L"h4", L"h1"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The result of a stable sort depends on the order before it, so each case starts from a
        // newly filled model.
        CGridModel model;
        FillHotels(model);
        model.SortRows(c.keyColumn, c.descending);
        EXPECT_EQ(IdsInOrder(model), c.expectedIds);
    }
}

TEST(GridModelSort, HiddenStateSelectionStylesAndCurrentRowMoveWithTheirRow)
{
    CGridModel model;
    // Without this mode the call below for rows 2 and 3 would keep a single row selected.
    model.SetSelectionMode(EGridSelection::MultipleRows);
    FillHotels(model);
    model.SetValue(0, kName, L"Name");
    model.SetInterior(1, 1, 1, 4, 0x66CCFF);  // h1
    model.SetBold(5, kName, 5, kName, true);  // h5
    model.MutableCell(5, kName)->tooltip = L"tip";
    model.HideRows(6, 6, true);    // h6
    model.SelectRows(2, 3, true);  // h2, h3
    model.SetCurrentCell(2, 1);    // h2

    model.SortRows(kPrice, false);  // h3 h2 h5 h1 h6 h4

    // The header must stay in row 0; if it were sorted along, its text would turn up among the
    // hotels.
    EXPECT_EQ(model.GetValue(0, kName), CString(L"Name"));
    // h1 goes from row 1 to row 4 and takes its colour with it. Row 1 now holds h3 and must show
    // the default colour, so the look belongs to the row's content and not to its position.
    EXPECT_EQ(model.Cell(4, 3).interior, 0x66CCFFu);
    EXPECT_EQ(model.Cell(1, 3).interior, GRID_DEFAULT_COLOUR);
    EXPECT_TRUE(model.Cell(3, kName).bold);
    EXPECT_EQ(model.Cell(3, kName).tooltip, CString(L"tip"));
    // h6 was hidden in row 6 and now lies in row 5, while row 6 holds the visible h4.
    EXPECT_TRUE(model.IsRowHidden(5));
    EXPECT_FALSE(model.IsRowHidden(6));
    // h3 and h2 now lie in rows 1 and 2, and the selected rows are reported in grid order, not in
    // the order in which they were selected.
    EXPECT_EQ(Selected(model), (std::vector<int>{1, 2}));
    EXPECT_EQ(model.GetCurrentRow(), 2);
}

TEST(GridModelSort, AColumnOfMixedKindsSortsToOneOrderWhateverTheStart)
{
    // Keys that would go round in a circle if each pair were compared its own way: 2 before 10 as
    // numbers, but "10" before "1a" and "1a" before "2" as texts. Putting numbers before dates
    // before texts breaks the circle.
    const std::vector<std::wstring> keys = {L"2", L"1a", L"10", L"", L"01.02.24", L"b", L"-1"};
    const std::vector<std::wstring> expected = {L"-1", L"2", L"10", L"01.02.24", L"1a", L"b", L""};
    // Fills the rows with the keys rotated by the shift, so each key stands first once. An
    // inconsistent comparison would show as a result that depends on the start.
    for (int shift = 0; shift < static_cast<int>(keys.size()); ++shift) {
        CGridModel model;
        model.SetColCount(1);
        model.SetRowCount(static_cast<int>(keys.size()));
        for (std::size_t i = 0; i < keys.size(); ++i)
            model.SetValue(static_cast<int>(i) + 1, 0, keys[(i + shift) % keys.size()].c_str());
        model.SortRows(0, false);
        EXPECT_EQ(IdsInOrder(model), expected) << "start " << shift;
    }
}

TEST(GridModelSort, NothingToSortLeavesTheGridAlone)
{
    CGridModel model;
    FillHotels(model);
    const auto before = IdsInOrder(model);
    // Column 9 lies beyond the four columns and -1 before the first. Neither names a key, so the
    // rows must keep their order.
    model.SortRows(9, false);
    model.SortRows(-1, true);
    EXPECT_EQ(IdsInOrder(model), before);
}

// ---- size and removal

TEST(GridModelSize, RemoveRowsMovesLaterRowsUpAndClampsTheRange)
{
    CGridModel model;
    model.SetSelectionMode(EGridSelection::MultipleRows);
    FillHotels(model);
    model.SelectRows(5, 5, true);  // h5
    model.SetCurrentCell(6, 1);    // h6

    // The arguments are the first and last row, not a row and a count: h2 and h3 go. The selected
    // h5 moves from row 5 to 3 and the current h6 from row 6 to 4.
    model.RemoveRows(2, 3);
    EXPECT_EQ(IdsInOrder(model), (std::vector<std::wstring>{L"h1", L"h4", L"h5", L"h6"}));
    EXPECT_EQ(Selected(model), std::vector<int>{3});
    EXPECT_EQ(model.GetCurrentRow(), 4);

    // The last row is clamped to the row count, so just row 4 goes. As it was the current one, the
    // current row becomes 0, which stands for none, rather than passing to a neighbour.
    model.RemoveRows(4, 99);  // removes the current row
    EXPECT_EQ(model.GetRowCount(), 3);
    EXPECT_EQ(model.GetCurrentRow(), 0);

    // Neither call may remove a row: the first range ends at the header, and the second has its
    // last row before its first.
    model.RemoveRows(-5, 0);  // the header row stays
    model.RemoveRows(3, 2);
    EXPECT_EQ(model.GetRowCount(), 3);
}

TEST(GridModelSize, CellsOutsideTheGridAreEmptyAndSettersIgnoreThem)
{
    CGridModel model;
    model.SetColCount(2);
    model.SetRowCount(1);
    // Row 2 is one past the only data row, and column 3 in the next call one past the last column.
    // Both writes must vanish without growing the grid.
    model.SetValue(2, 1, L"x");
    model.SetValue(1, 3, L"x");
    // Unlike a value set outside the grid, a range is cut to it: rows -3 to 9 become 0 to 1 and
    // columns -3 to 9 become 0 to 2, with the header row and the id column included.
    model.SetInterior(-3, -3, 9, 9, 0x123456);
    EXPECT_TRUE(model.GetValue(-1, 0).IsEmpty());
    EXPECT_EQ(model.MutableCell(0, 3), nullptr);
    EXPECT_EQ(model.Cell(1, 2).interior, 0x123456u);
    EXPECT_EQ(model.Cell(0, 0).interior, 0x123456u);
    // The line feed joins the empty header line and the one empty row. No semicolons appear, since
    // a line without text has nothing to separate.
    EXPECT_EQ(model.ToClipboardText(), CString(L"\n"));

    model.SetRowCount(0);
    EXPECT_EQ(model.GetRowCount(), 0);
    EXPECT_EQ(model.Cell(0, 2).interior, 0x123456u);  // the header row keeps its cells
}

// Rows that went keep their texts' room for the next fill; what comes back must still be a new,
// empty row: no text, tooltip, choice, look or state of the page before.
TEST(GridModelSize, RowsThatComeBackAfterAClearAreNewAndEmpty)
{
    CGridModel model;
    model.SetSelectionMode(EGridSelection::MultipleRows);
    model.SetColCount(3);
    model.SetRowCount(4);
    // Twice what a cell keeps, so the former page also holds texts of the greatest length.
    const std::wstring longText(2 * GRID_MAX_CELL_TEXT, L'x');
    for (int row = 1; row <= 4; ++row) {
        model.SetValue(row, 1, L"Hotel Zur Post " + std::to_wstring(row));
        model.SetValue(row, 2, longText);
        // Sets the fields that have no setter used here. A field left out of the reset for
        // returning rows would show up in the comparison below.
        SGridCell* cell = model.MutableCell(row, 3);
        cell->tooltip = L"Velmo: 4 Min: 3 Max: 5";
        cell->choices = L"a\nb";
        cell->control = GridControl::CheckBox;
        cell->borders = GridBorder::Left;
        cell->noFrame = true;
    }
    model.SetInterior(1, 0, 4, 3, 0x123456);
    model.SetTextColour(1, 0, 4, 3, 0x654321);
    model.SetBold(1, 0, 4, 3, true);
    model.SetAlign(1, 0, 4, 3, EGridAlign::Right);
    model.HideRows(2, 2, true);
    model.SelectRows(3, 4, true);

    // First the count falls to 0, then to 2, so that rows stay in front of the returning ones. In
    // the second round row 5 still holds the "neu" of the first, which must be gone as well.
    for (const int cleared : {0, 2}) {
        model.SetRowCount(cleared);
        // Six rows are more than the four filled at first, so the loop below sees rows that came
        // back next to rows that never existed before. Both must look the same.
        model.SetRowCount(6);
        EXPECT_EQ(model.GetRowCount(), 6);
        EXPECT_TRUE(model.GetSelectedRows(false).empty());
        // A newly made cell supplies the expected look, so the test follows the defaults of
        // SGridCell if they change.
        const SGridCell fresh;
        for (int row = cleared + 1; row <= 6; ++row) {
            EXPECT_FALSE(model.IsRowHidden(row)) << row;
            for (int col = 0; col <= 3; ++col) {
                const SGridCell& cell = model.Cell(row, col);
                EXPECT_TRUE(cell.value.IsEmpty() && cell.tooltip.IsEmpty() && cell.choices.IsEmpty())
                    << row << "," << col;
                EXPECT_EQ(cell.control, fresh.control);
                EXPECT_EQ(cell.interior, fresh.interior);
                EXPECT_EQ(cell.textColour, fresh.textColour);
                EXPECT_EQ(cell.borders, fresh.borders);
                EXPECT_EQ(cell.noFrame, fresh.noFrame);
                EXPECT_EQ(cell.bold, fresh.bold);
                EXPECT_EQ(cell.align, fresh.align);
            }
        }
        // A row that came back must accept values like any other, after it has been read as empty.
        model.SetValue(5, 1, L"neu");
        EXPECT_EQ(model.GetValue(5, 1), CString(L"neu"));
    }
    // Rows kept by a smaller count keep their cells.
    model.SetRowCount(1);
    model.SetValue(1, 1, L"bleibt");
    // The rows added here must not disturb row 1, which stayed in the grid throughout.
    model.SetRowCount(3);
    EXPECT_EQ(model.GetValue(1, 1), CString(L"bleibt"));
}

// However large the page, a refill writes into the rooms of the page before: no cell text is
// allocated again, so refilling stays as fast per cell at a hundred pages as at one.
TEST(GridModelSize, ARefillOfALargePageWritesIntoTheRoomsItHad)
{
    constexpr int rows = 3000;
    CGridModel model;
    model.SetColCount(2);
    // Goes through a row count of 0, as a refill of the whole page does. Each row gets the same
    // texts in the same order in both fills, so the former room is large enough again.
    const auto fill = [&model] {
        model.SetRowCount(0);
        model.SetRowCount(rows);
        for (int row = 1; row <= rows; ++row) {
            model.SetValue(row, 1, L"Hotel Playa Sol " + std::to_wstring(row));
            model.SetValue(row, 2, std::wstring_view(L"Doppelzimmer Meerblick"));
        }
    };
    fill();
    // Addresses of the texts after the first fill. They are compared and not read through, so a
    // model that had moved its texts would fail the test rather than make it read freed memory.
    std::vector<const wchar_t*> rooms;
    for (int row = 1; row <= rows; ++row)
        rooms.push_back(model.GetValue(row, 1).GetString());
    fill();
    // The same address means that the text was written where the former one lay. ASSERT stops at
    // the first row that differs instead of reporting thousands.
    for (int row = 1; row <= rows; ++row)
        ASSERT_EQ(model.GetValue(row, 1).GetString(), rooms[static_cast<std::size_t>(row - 1)]) << row;
    EXPECT_EQ(model.GetValue(rows, 1), CString(L"Hotel Playa Sol 3000"));
}

// A row that comes back still holds the former page until it is first written: whatever first
// touches it, a style, a cell changed in place, a sort or the clipboard, sees a new row.
TEST(GridModelSize, WhateverFirstTouchesARowThatCameBackSeesItNew)
{
    // Each touch meets a row that has been counted in again but not yet written. The touch must
    // first make the row new, or the old text or boldness beside the touched cell would come back
    // with it.
    const struct
    {
        const char* what;
        std::function<void(CGridModel&)> touch;
        int boldCol;  // the one bold cell of row 1 afterwards, 0 for none
    } cases[] = {
        {"a style", [](CGridModel& model) { model.SetBold(1, 2, 1, 2, true); }, 2},
        {"a cell changed in place", [](CGridModel& model) { model.MutableCell(1, 2)->bold = true; }, 2},
        {"a sort", [](CGridModel& model) { model.SortRows(1, false); }, 0},
        {"the clipboard", [](CGridModel& model) { EXPECT_EQ(model.ToClipboardText(), CString(L"\n\n")); }, 0},
    };
    for (const auto& c : cases) {
        CGridModel model;
        model.SetColCount(2);
        model.SetRowCount(2);
        for (int row = 1; row <= 2; ++row) {
            model.SetValue(row, 1, L"alt " + std::to_wstring(row));
            model.SetValue(row, 2, L"alt");
        }
        // Makes the former page bold in columns 1 and 2, so that a row which is not made new gives
        // itself away by its look as well as by its text.
        model.SetBold(1, 1, 2, 2, true);
        model.SetRowCount(0);
        model.SetRowCount(2);
        c.touch(model);
        for (int row = 1; row <= 2; ++row) {
            for (int col = 0; col <= 2; ++col) {
                EXPECT_TRUE(model.GetValue(row, col).IsEmpty()) << c.what << " " << row << "," << col;
                // For the style and the cell changed in place, (1, 2) alone may be bold. The cell
                // beside it was bold on the former page and would show a row that was renewed only
                // in part.
                EXPECT_EQ(model.Cell(row, col).bold, c.boldCol != 0 && row == 1 && col == c.boldCol)
                    << c.what << " " << row << "," << col;
            }
        }
    }
}

// A refill writes each value into a cell that still holds the row's former text: whatever form
// the value comes in, the cell holds exactly its text, cut to what a cell keeps.
TEST(GridModelCells, EveryFormOfAValueReplacesTheFormerTextAndIsCut)
{
    const std::wstring longText(GRID_MAX_CELL_TEXT + 500, L'x');
    const std::wstring cut(GRID_MAX_CELL_TEXT, L'x');
    struct Case
    {
        const char* form;
        // The lambdas capture nothing and so convert to a plain function pointer. Each passes the
        // same text in another type.
        void (*set)(CGridModel&, const std::wstring&);
    };
    const Case cases[] = {
        {"CString", [](CGridModel& m, const std::wstring& v) { m.SetValue(1, 1, CString(v)); }},
        {"std::wstring", [](CGridModel& m, const std::wstring& v) { m.SetValue(1, 1, v); }},
        {"view", [](CGridModel& m, const std::wstring& v) { m.SetValue(1, 1, std::wstring_view(v)); }},
        {"pointer", [](CGridModel& m, const std::wstring& v) { m.SetValue(1, 1, v.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        CGridModel model;
        model.SetColCount(1);
        model.SetRowCount(1);
        // The order matters: the short text goes over the longest one and the empty one over the
        // short, so a length that was not updated would leave a tail of the former text.
        c.set(model, longText);
        EXPECT_EQ(model.GetValue(1, 1).Std(), cut);
        c.set(model, L"ab");
        EXPECT_EQ(model.GetValue(1, 1).Std(), L"ab");
        c.set(model, L"");
        EXPECT_TRUE(model.GetValue(1, 1).IsEmpty());
    }
    CGridModel model;
    model.SetColCount(1);
    model.SetRowCount(1);
    model.SetValue(1, 1, L"former");
    // A null pointer counts as an empty text and has to clear "former", not leave it standing. The
    // cast chooses the pointer form of the setter.
    model.SetValue(1, 1, static_cast<const wchar_t*>(nullptr));
    EXPECT_TRUE(model.GetValue(1, 1).IsEmpty());

    // A value that is a piece of the cell's own text, or of another cell's.
    struct Piece
    {
        std::size_t offset;
        std::size_t length;
    };
    // Covers the whole text, its start, middle and end, and the empty piece behind the last
    // character: 2 and 3 cut "rme" out of "former". An offset of 6 equals the length, which substr
    // still allows.
    for (const Piece p : {Piece{0, 6}, Piece{0, 3}, Piece{2, 3}, Piece{4, 2}, Piece{6, 0}, Piece{1, 5}}) {
        SCOPED_TRACE(testing::Message() << p.offset << "+" << p.length);
        // Both cells are set anew, because the piece before has replaced their texts.
        model.SetValue(1, 1, L"former");
        model.SetValue(1, 0, L"former");
        // The view points into the very text that is being replaced. The setter must not clear or
        // cut the cell before it has taken the characters, and must cope with source and target
        // overlapping.
        model.SetValue(1, 1, model.GetValue(1, 1).View().substr(p.offset, p.length));
        EXPECT_EQ(model.GetValue(1, 1).Std(), std::wstring(L"former").substr(p.offset, p.length));
        // Here the view points into another cell, which must still be readable while the target is
        // written.
        model.SetValue(1, 0, model.GetValue(1, 1).View());
        EXPECT_EQ(model.GetValue(1, 0).Std(), model.GetValue(1, 1).Std());
    }
}

// Values of a data row lie back to back in the model's text store: a cell written again must
// never spill into its neighbours, whatever the order of lengths, and reads its whole text back,
// embedded NULs included, always terminated.
TEST(GridModelCells, CellsWrittenAgainHoldExactlyTheirLastText)
{
    struct Write
    {
        int row;
        int col;
        std::wstring text;
    };
    // The length is given because the constructor without it would stop at the NUL and keep just
    // "a".
    const std::wstring withNul(L"a\0b", 3);
    const struct
    {
        const char* what;
        std::vector<Write> writes;
    } cases[] = {
        {"a long text after short ones",
            {{1, 1, L"DZ"}, {1, 2, L"HP"}, {1, 3, L"7"}, {1, 1, L"Doppelzimmer Meerblick"}, {1, 2, L"Halbpension"}}},
        {"a cell set twice, shorter then longer than at first",
            {{1, 1, L"Doppelzimmer"}, {1, 2, L"TUI"}, {1, 1, L"DZ"}, {1, 1, L"Doppelzimmer Meerblick"}}},
        {"a text emptied and written again", {{1, 1, L"Mallorca"}, {1, 2, L"PMI"}, {1, 1, L""}, {1, 1, L"Mallorca!"}}},
        {"embedded NULs", {{1, 1, withNul}, {1, 2, L"xy"}, {1, 1, withNul + withNul}, {1, 2, withNul}}},
        {"header and data cells mixed",
            {{0, 1, L"Name"}, {1, 1, L"Adler"}, {0, 1, L"Hotelname"}, {1, 1, L"Alpenhof Zugspitzblick"}, {0, 2, L"P"}}},
        {"the longest text a cell keeps",
            {{1, 1, L"x"}, {1, 2, std::wstring(GRID_MAX_CELL_TEXT, L'y')},
                {1, 1, std::wstring(GRID_MAX_CELL_TEXT, L'z')}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CGridModel model;
        model.SetColCount(3);
        model.SetRowCount(2);
        // What each cell should hold in the end, for the header and two rows with the id and three
        // columns. Cells that are not written stay empty here and are compared too, which catches
        // a text that spilled into them.
        std::wstring expected[3][4];
        for (const Write& write : c.writes) {
            // The view carries its length, so the characters behind an embedded NUL arrive as
            // well. A bare pointer would lose them.
            model.SetValue(write.row, write.col, std::wstring_view(write.text));
            expected[write.row][write.col] = write.text;
        }
        for (int row = 0; row <= 2; ++row) {
            for (int col = 0; col <= 3; ++col) {
                const CGridText& value = model.GetValue(row, col);
                EXPECT_EQ(value.Std(), expected[row][col]) << row << "," << col;
                // The character behind the last one must be the terminator, since GetString is
                // handed out as a plain pointer. With embedded NULs it has to be looked up by
                // length.
                EXPECT_EQ(value.GetString()[value.GetLength()], L'\0') << row << "," << col;
            }
        }
    }
}

// A refill that lowers the row count without reaching 0 keeps the rows that stay as they were,
// and cells written again and again over many pages (texts growing, shrinking, copied from
// other cells) always read as last written.
TEST(GridModelSize, ARefillWithFewerRowsThenMoreKeepsTheRowsThatStay)
{
    constexpr int cols = 3;
    CGridModel model;
    model.SetColCount(cols);
    // A plain copy of the grid kept beside the model. It starts with the header row alone, to
    // match a model without data rows.
    std::vector<std::vector<std::wstring>> expected(1, std::vector<std::wstring>(cols + 1));
    // Shrinking cuts the copy's rows off and growing adds empty ones, which is the rule the model
    // has to follow. Both must be resized together or the comparison loses its meaning.
    const auto resize = [&](int rows) {
        model.SetRowCount(rows);
        expected.resize(static_cast<std::size_t>(rows) + 1, std::vector<std::wstring>(cols + 1));
    };
    const auto set = [&](int row, int col, const std::wstring& text) {
        model.SetValue(row, col, text);
        expected[row][col] = text;
    };
    // Compares the data rows with the copy, including cells that were not written on this page.
    // The page number in the message tells which refill went wrong.
    const auto check = [&](int page) {
        for (int row = 1; row <= model.GetRowCount(); ++row)
            for (int col = 0; col <= cols; ++col)
                ASSERT_EQ(model.GetValue(row, col).Std(), expected[row][col]) << page << ": " << row << "," << col;
    };
    const int counts[] = {6, 2, 5, 1, 40, 3, 3, 70};
    for (int page = 0; page < 400; ++page) {
        // Eight counts and an addend from 0 to 4 give 40 different pages before the sizes repeat,
        // from 1 row up to 74.
        const int rows = counts[page % std::size(counts)] + page % 5;
        // Keeps the first half of the rows, rounded up, before the page grows to its size. Page 1
        // has 3 rows after the 6 of page 0 and so goes to 2 first. After page 0 the result is at
        // least 1, so the store is not started again within the loop.
        resize((std::min(rows, model.GetRowCount()) + 1) / 2);
        // Looks at the rows that stay before new texts are written, so a loss caused by the
        // shrinking is not mistaken for one caused by the writes.
        check(page);
        resize(rows);
        // Writes about two thirds of the cells with 0 to 40 characters. Another third is left out
        // on each page, so cells keep texts of earlier pages between neighbours that grow and
        // shrink. The letter changes with the page and shows how old a wrong text is.
        for (int row = 1; row <= rows; ++row)
            for (int col = 0; col <= cols; ++col)
                if ((row + col + page) % 3 != 0)
                    set(row, col,
                        std::wstring(static_cast<std::size_t>((row * 7 + col * 3 + page) % 41),
                            static_cast<wchar_t>(L'a' + page % 26)));
        // A text taken from another cell of the store, and one from this cell itself.
        expected[1][1] = expected[rows][cols];
        // The source lies in the store that is being written. If the new text needs another place,
        // the view must be read before its memory is moved or given up.
        model.SetValue(1, 1, model.GetValue(rows, cols).View());
        // Shortens the id to its first two characters from a view of itself. A shorter text stays
        // whole, because substr stops at its end.
        model.SetValue(rows, 0, model.GetValue(rows, 0).View().substr(0, 2));
        expected[rows][0] = expected[rows][0].substr(0, 2);
        check(page);
    }
    // The row count reaching 0 starts the store again: the next page reads as written.
    resize(0);
    // The copy was cut down to its header row, so the check that follows expects three empty rows
    // and finds any text left from the 400 pages.
    resize(3);
    check(400);
    set(3, 2, L"neu");
    // The one text written must stand in its cell, with the cells around it still empty.
    check(401);
}

// Texts that outlive a refill: the header row's (set as values or in place, or taken over from a
// data row), and copies of a data row's cell and value; the refill writes its store from the
// start again with texts of the same lengths.
TEST(GridModelSize, TheHeaderRowAndCopiesOutliveEveryRefill)
{
    CGridModel model;
    model.SetColCount(3);
    model.SetRowCount(2);
    model.SetValue(0, 1, L"Hotelname");
    // A list of choices set in place, so the header keeps a text that did not come in through
    // SetValue.
    model.MutableCell(0, 2)->choices = L"alle\nMallorca";
    model.SetValue(1, 1, L"Hotel Playa Sol");
    model.SetValue(1, 2, L"Doppelzimmer");
    model.SetValue(1, 3, L"Halbpension");
    // Copies of a cell and of a value must own their characters. If they merely pointed into the
    // model's store, the refills below would change them.
    const SGridCell copy = model.Cell(1, 1);
    const CString value = model.GetValue(1, 2);
    // The header takes over "Halbpension" from a data row, and that row gets the empty header
    // cell. The text must move to where a refill does not write, or column 3 of the header would
    // change with the next page.
    std::swap(*model.MutableCell(0, 3), *model.MutableCell(1, 3));

    for (int page = 0; page < 3; ++page) {
        model.SetRowCount(0);
        model.SetRowCount(2);
        // Writes 15 characters into each cell, exactly the length of "Hotel Playa Sol", so the new
        // text fits the room of the old one. The digit differs from page to page, so a text that
        // was not protected cannot pass unnoticed.
        for (int row = 1; row <= 2; ++row)
            for (int col = 1; col <= 3; ++col)
                model.SetValue(row, col, std::wstring(15, static_cast<wchar_t>(L'0' + page)));
        EXPECT_EQ(model.GetValue(0, 1), CString(L"Hotelname"));
        EXPECT_EQ(model.Cell(0, 2).choices, CString(L"alle\nMallorca"));
        EXPECT_EQ(model.GetValue(0, 3), CString(L"Halbpension"));
        EXPECT_EQ(copy.value, CString(L"Hotel Playa Sol"));
        EXPECT_EQ(value, CString(L"Doppelzimmer"));
        // The last cell written shows that the refill really took place and that the checks above
        // do not pass on an untouched grid.
        EXPECT_EQ(model.GetValue(2, 3).Std(), std::wstring(15, static_cast<wchar_t>(L'0' + page)));
    }
}

// ---- hidden rows and columns

TEST(GridModelHidden, HiddenRowsAreNeverSelected)
{
    CGridModel model;
    model.SetSelectionMode(EGridSelection::MultipleRows);
    FillHotels(model);
    model.SelectRows(1, 6, true);
    // Hiding takes the rows out of the selection at once. If they stayed in it, an action on the
    // selected rows would reach hotels the agent cannot see.
    model.HideRows(2, 3, true);
    EXPECT_EQ(Selected(model), (std::vector<int>{1, 4, 5, 6}));

    // A range across hidden rows passes over them, and a click on one of them reports that nothing
    // changed.
    model.SelectRows(2, 3, true);
    EXPECT_EQ(Selected(model), (std::vector<int>{1, 4, 5, 6}));
    EXPECT_FALSE(model.UserSelectRow(3, false, false));

    // Selects row 1 alone and makes it the start of the shift range that follows.
    model.UserSelectRow(1, false, false);
    model.UserSelectRow(5, false, true);  // the shift range passes over the hidden rows
    EXPECT_EQ(Selected(model), (std::vector<int>{1, 4, 5}));

    // Showing the rows again does not bring their selection back; it ended when they were hidden.
    model.HideRows(2, 3, false);
    EXPECT_FALSE(model.IsRowHidden(2));
    EXPECT_EQ(Selected(model), (std::vector<int>{1, 4, 5}));

    model.ClearSelection();
    model.SetCurrentCell(4, 1);
    // Nothing is selected, so the call without an argument answers with the current row. Once that
    // row is hidden it no longer counts either, and the list becomes empty.
    EXPECT_EQ(model.GetSelectedRows(), std::vector<int>{4});
    model.HideRows(4, 4, true);
    EXPECT_TRUE(model.GetSelectedRows().empty());
}

TEST(GridModelHidden, HiddenColumnsKeepTheirCells)
{
    CGridModel model;
    FillHotels(model);
    model.HideColumn(kPrice, true);
    // There is no column 99: the call has no effect, and asking for its state answers false.
    model.HideColumn(99, true);
    EXPECT_TRUE(model.IsColumnHidden(kPrice));
    EXPECT_FALSE(model.IsColumnHidden(kName));
    EXPECT_FALSE(model.IsColumnHidden(99));
    // A hidden column still serves as a sort key, because its cells keep their values: h3 with the
    // price -20 comes first.
    model.SortRows(kPrice, false);
    EXPECT_EQ(model.GetValue(1, 0), CString(L"h3"));
    model.HideColumn(kPrice, false);
    EXPECT_FALSE(model.IsColumnHidden(kPrice));
}

// ---- user selection

struct Click
{
    int row;
    bool ctrl;
    bool shift;
    // What UserSelectRow should return, which is whether the click altered the selection.
    bool changes;
};

struct SelectCase
{
    const char* name;
    EGridSelection mode;
    std::vector<Click> clicks;
    std::vector<int> expected;
};

// A plain or ctrl click sets the start of the next shift range and a shift click leaves it alone:
// after a click on 2 and shift clicks on 5 and 3, the range runs from 2 to 3. Ctrl with shift adds
// the range to what is selected, while shift alone replaces it, so row 1 drops out when 4 to 6 are
// chosen.
TEST(GridModelSelection, UserSelectRowFollowsTheClickRules)
{
    const auto single = EGridSelection::SingleRow;
    const auto multiple = EGridSelection::MultipleRows;
    const SelectCase cases[] = {
        {"plain click", multiple, {{3, false, false, true}}, {3}},
        {"plain click again changes nothing", multiple, {{3, false, false, true}, {3, false, false, false}}, {3}},
        {"second plain click replaces", multiple, {{3, false, false, true}, {5, false, false, true}}, {5}},
        {"ctrl adds", multiple, {{3, false, false, true}, {5, true, false, true}}, {3, 5}},
        {"ctrl toggles off", multiple, {{3, false, false, true}, {5, true, false, true}, {3, true, false, true}}, {5}},
        {"shift selects the range", multiple, {{2, false, false, true}, {5, false, true, true}}, {2, 3, 4, 5}},
        {"shift upwards", multiple, {{5, false, false, true}, {3, false, true, true}}, {3, 4, 5}},
        {"shift again keeps the start", multiple,
            {{2, false, false, true}, {5, false, true, true}, {3, false, true, true}}, {2, 3}},
        {"shift starts at the last ctrl click", multiple,
            {{1, false, false, true}, {4, true, false, true}, {6, false, true, true}}, {4, 5, 6}},
        {"ctrl+shift adds the range", multiple,
            {{1, false, false, true}, {4, true, false, true}, {6, true, true, true}}, {1, 4, 5, 6}},
        {"single ignores ctrl", single, {{3, false, false, true}, {5, true, false, true}}, {5}},
        {"single ignores shift", single, {{2, false, false, true}, {5, false, true, true}}, {5}},
        {"header row", multiple, {{3, false, false, true}, {0, false, false, false}}, {3}},
        {"beyond the rows", multiple, {{7, false, false, false}}, {}},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGridModel model;
        model.SetSelectionMode(c.mode);
        FillHotels(model);
        // The clicks of a case build on each other, and each answer is checked at once, so a wrong
        // step shows even if the final selection happens to be right.
        for (const Click& click : c.clicks)
            EXPECT_EQ(model.UserSelectRow(click.row, click.ctrl, click.shift), click.changes) << "row " << click.row;
        EXPECT_EQ(Selected(model), c.expected);
    }
}

TEST(GridModelSelection, UserSelectRowMovesTheCurrentCellToColumnOne)
{
    CGridModel model;
    FillHotels(model);
    // Starts in column 4 so that the move to column 1 can be seen. The click on the header further
    // down must leave the current cell in row 4.
    model.SetCurrentCell(2, 4);
    model.UserSelectRow(4, false, false);
    EXPECT_EQ(model.GetCurrentRow(), 4);
    EXPECT_EQ(model.GetCurrentCol(), 1);
    model.UserSelectRow(0, false, false);
    EXPECT_EQ(model.GetCurrentRow(), 4);
}

TEST(GridModelSelection, SelectRowsInSingleModeKeepsOneRow)
{
    CGridModel model;
    FillHotels(model);
    // No mode is set, so the default of a single row applies: of the range 2 to 4 only the first
    // row is taken, and the next call replaces it.
    model.SelectRows(2, 4, true);
    EXPECT_EQ(Selected(model), std::vector<int>{2});
    model.SelectRows(5, 5, true);
    EXPECT_EQ(Selected(model), std::vector<int>{5});
    model.SelectRows(5, 5, false);
    EXPECT_TRUE(Selected(model).empty());
    EXPECT_FALSE(model.IsRowSelected(0));
}

TEST(GridModelSelection, CurrentRowCountsOnlyWhenAskedAndNothingIsSelected)
{
    CGridModel model;
    FillHotels(model);
    EXPECT_TRUE(model.GetSelectedRows().empty());
    // A current cell in the header names no data row, so it must not be reported as a selected
    // one.
    model.SetCurrentCell(0, 0);
    EXPECT_TRUE(model.GetSelectedRows().empty());
    model.SetCurrentCell(3, 1);
    EXPECT_EQ(model.GetSelectedRows(true), std::vector<int>{3});
    EXPECT_TRUE(model.GetSelectedRows(false).empty());
    // As soon as a row is selected, the current row 3 no longer counts, even when it is asked for.
    model.SelectRows(5, 5, true);
    EXPECT_EQ(model.GetSelectedRows(true), std::vector<int>{5});
}

// ---- locks and reports

TEST(GridModelLocks, LockedChangesAreQuietAndTheLastReleaseRedrawsOnce)
{
    CGridModel model;
    RecordingListener listener;
    model.SetListener(&listener);
    model.SetColCount(3);
    model.SetRowCount(2);
    // Clears what the setup reported. The listener is assigned and not replaced, so the pointer
    // the model holds stays valid.
    listener = RecordingListener();

    model.SetFillLock(true);
    // Two separate locks hold the reports back together, and releasing one of them must not let
    // anything through while the other is set.
    model.SetReadOnlyLock(true);
    model.SetRowCount(500);
    model.SetValue(1, 1, L"x");
    model.SortRows(1, false);
    // The lock is a state and not a counter. If it counted, the one release below would leave the
    // grid locked and its view would no longer be told of changes.
    model.SetFillLock(true);  // set twice: still one release
    model.SetFillLock(false);
    EXPECT_EQ(listener.gridChanged, 0);
    EXPECT_TRUE(model.IsReadOnlyLocked());

    // Releasing the last lock sends one report for everything changed meanwhile. The second
    // release finds nothing locked and must not cause another redraw.
    model.SetReadOnlyLock(false);
    model.SetReadOnlyLock(false);
    EXPECT_EQ(listener.gridChanged, 1);
    EXPECT_TRUE(listener.ranges.empty());
}

TEST(GridModelLocks, UnlockedChangesReportTheirCells)
{
    CGridModel model;
    RecordingListener listener;
    model.SetListener(&listener);
    model.SetColCount(4);
    model.SetRowCount(3);
    listener = RecordingListener();

    model.SetValue(2, 3, L"x");
    model.SetTextColour(1, 2, 9, 2, 0xFF);
    model.HideRows(1, 1, true);
    // The text colour was asked for rows 1 to 9, but the report names rows 1 to 3, the ones that
    // exist. Hiding a row changes the layout and is reported as a change of the whole grid
    // instead.
    EXPECT_EQ(listener.ranges, (std::vector<std::vector<int>>{{2, 3, 2, 3}, {1, 2, 3, 2}}));
    EXPECT_EQ(listener.gridChanged, 1);
}

// ---- clipboard

TEST(GridModelClipboard, JoinsCellsBySemicolonAndRowsByLineFeed)
{
    CGridModel model;
    model.SetColCount(3);
    model.SetRowCount(3);
    const wchar_t* cells[4][4] = {
        {L"", L"Name", L"Preis", L"Datum"},
        {L"k1", L"Adler", L"", L"01.08.24"},
        {L"", L"", L"899", L""},
        {L"", L"", L"", L""},
    };
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            model.SetValue(row, col, cells[row][col]);
    // Hiding has no influence on the clipboard: the text still holds row 1 and the "k1" of the
    // hidden column 0.
    model.HideRows(1, 1, true);
    model.HideColumn(0, true);
    // Empty cells before the first text of a line leave no semicolon, those after it do: the third
    // line is "899;" for the price and the empty date. The fourth line is empty, so the text ends
    // with the line feed before it.
    EXPECT_EQ(model.ToClipboardText(), CString(L"Name;Preis;Datum\nk1;Adler;;01.08.24\n899;\n"));
}

}  // namespace

// The grid keeps what its columns' texts measure until the values version moves: a change of
// a text that left it alone would leave a price cut, one that moves it on a sort would measure
// every row again at each header click.
TEST(GridModelValuesVersion, MovesWithTextsAndBoldnessOnly)
{
    struct SCase
    {
        const char* change;
        std::function<void(CGridModel&)> apply;
        // Whether the change may alter a measured width. Merely asking for a cell to change in
        // place counts, because the model cannot see what is written through the pointer.
        bool moves;
    };
    const std::vector<SCase> cases = {
        {"a value written", [](CGridModel& m) { m.SetValue(2, 1, L"1.249,-"); }, true},
        {"a header written", [](CGridModel& m) { m.SetValue(0, 1, L"Preis"); }, true},
        {"a cell changed in place", [](CGridModel& m) { m.MutableCell(1, 1); }, true},
        {"bold", [](CGridModel& m) { m.SetBold(1, 1, 1, 1, true); }, true},
        {"rows added", [](CGridModel& m) { m.SetRowCount(5); }, true},
        {"rows removed", [](CGridModel& m) { m.RemoveRows(1, 1); }, true},
        {"columns added", [](CGridModel& m) { m.SetColCount(3); }, true},
        {"sorted", [](CGridModel& m) { m.SortRows(1, true); }, false},
        {"coloured",
            [](CGridModel& m) {
                m.SetInterior(1, 1, 2, 2, 0xFF);
                m.SetTextColour(0, 0, 0, 2, 0xC8);
            },
            false},
        {"selected", [](CGridModel& m) { m.UserSelectRow(2, false, false); }, false},
        {"rows hidden", [](CGridModel& m) { m.HideRows(1, 1, true); }, false},
        {"locked and released",
            [](CGridModel& m) {
                m.SetFillLock(true);
                m.SetFillLock(false);
            },
            false},
    };
    for (const SCase& test : cases) {
        CGridModel model;
        model.SetColCount(2);
        model.SetRowCount(3);
        for (int row = 1; row <= 3; ++row)
            model.SetValue(row, 1, std::to_wstring(400 - row * 100));
        // Taken after the fill, so that just the one change under test can move the version. The
        // test asks whether it differs, not by how much.
        const std::uint64_t before = model.GetValuesVersion();
        test.apply(model);
        EXPECT_EQ(model.GetValuesVersion() != before, test.moves) << test.change;
    }
}

// Each key is read once before the sort: the order must be the one of the comparison of two
// keys, for a column that mixes numbers, dates, texts with umlauts and empty cells.
TEST(GridModelSort, SortsInTheOrderOfTheKeyComparison)
{
    const std::vector<std::wstring> keys = {L"Zürich", L"1.234,50", L"", L"31.12.24", L"apfel", L"Äpfel", L"-3",
        L"01.01.2025", L"12,5", L"Apfel", L"  7 ", L"zebra", L"", L"3.5"};
    for (const bool descending : {false, true}) {
        CGridModel model;
        model.SetColCount(2);
        model.SetRowCount(static_cast<int>(keys.size()));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            model.SetValue(static_cast<int>(i) + 1, 1, keys[i]);
            // Column 2 keeps the place a row had at the start, so equal keys such as the two empty
            // ones can be told apart after the sort.
            model.SetValue(static_cast<int>(i) + 1, 2, std::to_wstring(i));
        }
        model.SortRows(1, descending);
        std::vector<std::size_t> expected(keys.size());
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](std::size_t left, std::size_t right) {
            // Descending asks for greater instead of reversing the ascending result. Reversing
            // would also turn equal keys round and break the stable order the model has to give.
            const int compared = CGridModel::CompareKeyTexts(keys[left], keys[right]);
            return descending ? compared > 0 : compared < 0;
        });
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(model.GetValue(static_cast<int>(i) + 1, 2).View(), std::to_wstring(expected[i]))
                << "place " << i << (descending ? " descending" : " ascending");
    }
}

// A list far longer than the rows a pass reads ahead, of names of several languages with many
// equal keys, sorted again and again (so that the rows' cells no longer lie in grid order), and
// rows that came back after a refill (read as empty) in the middle: each sort gives the stable
// order of the key comparison of the order before it, in both directions.
TEST(GridModelSort, ALongListOfManyLanguagesSortsStablyAgainAndAgain)
{
    const std::vector<std::wstring> names = {L"Łódź Plaza", L"lodz plaza", L"Château d'Azur", L"chateau d'azur",
        L"Ösel", L"Zee & Duin", L"Żagiel", L"Gästehaus Straße", L"gastehaus strasse", L"Hôtel Élysée", L"", L"499",
        L"12.07.27", L"Ćma", L"Ägäis"};
    constexpr int kRows = 3000;
    constexpr int kNameCol = 1;
    constexpr int kCameBack = 40;  // rows kCameBack+1.. are rows of a former page, never written again
    CGridModel model;
    model.SetColCount(2);
    model.SetRowCount(kRows);
    for (int row = 1; row <= kRows; ++row)
        model.SetValue(row, kNameCol, L"former page " + std::to_wstring(row));
    // Cuts the list to 40 rows and lets it grow again, so rows 41 to 3000 come back with a former
    // page behind them.
    model.SetRowCount(kCameBack);
    model.SetRowCount(kRows);
    for (int row = 1; row <= kRows; ++row) {
        // Rows 41 to 80 are left unwritten and must sort as empty keys. If the sort read their
        // former texts, they would land among the names instead.
        if (row > kCameBack && row <= 2 * kCameBack)
            continue;
        model.SetValue(row, 0, std::to_wstring(row));
        // The 15 names come round in turn: 7919 leaves 14 when divided by 15, so row 1 takes name
        // 14, row 2 name 13 and so on. Each name occurs many times, which puts the stability to
        // the test.
        model.SetValue(row, kNameCol, names[static_cast<std::size_t>(row * 7919 % 15)]);
    }
    // The order is carried over from one sort to the next. Sorting by the row number in between
    // and then twice by name gives the sort different starting orders, one of them already in
    // order of its key.
    for (const int keyCol : {kNameCol, 0, kNameCol, kNameCol}) {
        for (const bool descending : {false, true}) {
            std::vector<std::wstring> before;
            // Records each row as id and key before the sort, because the model's order is gone
            // afterwards. The id shows which of several equal names came first.
            for (int row = 1; row <= kRows; ++row)
                before.push_back(model.GetValue(row, 0).Std() + L"|" + model.GetValue(row, keyCol).Std());
            std::vector<std::size_t> expected(before.size());
            std::iota(expected.begin(), expected.end(), 0);
            // Works out the order from the model as it stands, so this has to be done before
            // SortRows moves the rows.
            std::stable_sort(expected.begin(), expected.end(), [&](std::size_t left, std::size_t right) {
                const int compared = CGridModel::CompareKeys(model.GetValue(static_cast<int>(left) + 1, keyCol),
                    model.GetValue(static_cast<int>(right) + 1, keyCol));
                return descending ? compared > 0 : compared < 0;
            });
            model.SortRows(keyCol, descending);
            for (std::size_t place = 0; place < expected.size(); ++place) {
                const int row = static_cast<int>(place) + 1;
                ASSERT_EQ(
                    model.GetValue(row, 0).Std() + L"|" + model.GetValue(row, keyCol).Std(), before[expected[place]])
                    << "column " << keyCol << (descending ? " descending" : " ascending") << ", place " << place;
            }
        }
    }
}

TEST(GridModelFindRow, FindsTheFirstRowOfAValueWhereverTheRowsLie)
{
    constexpr int kRows = 500;
    CGridModel model;
    model.SetColCount(2);
    model.SetRowCount(kRows);
    for (int row = 1; row <= kRows; ++row) {
        // Rows 17 and 267 both get the key "17", and in the same way each key from 0 to 249 lies
        // in two rows.
        model.SetValue(row, 0, std::to_wstring(row % 250));  // every key twice
        model.SetValue(row, 1, std::to_wstring((row * 37) % kRows));
    }
    // Column 1 holds each number from 0 to 499 once, so this sort scatters the rows. The former
    // row 267 has 379 there and goes to row 121, while row 17 has 129 and goes to row 371: the
    // first "17" in the grid is now the one that was filled in later.
    model.SortRows(1, true);
    const struct
    {
        const wchar_t* value;
        int col;
    } cases[] = {{L"17", 0}, {L"0", 0}, {L"249", 0}, {L"499", 1}, {L"", 0}, {L"250", 0}, {L"17", 5}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        int expected = 0;
        // A plain scan from the top gives the expected row and stops at the first match. For a
        // column outside the grid it does not run at all, so 0 is expected there, as for a value
        // that does not occur.
        for (int row = 1; row <= model.GetRowCount() && expected == 0 && c.col <= model.GetColCount(); ++row)
            if (model.GetValue(row, c.col) == c.value)
                expected = row;
        EXPECT_EQ(model.FindRow(c.col, c.value), expected) << "case " << i;
    }
    // Pins down one value that is found and one that is not, independently of the scan above.
    EXPECT_NE(model.FindRow(0, L"17"), 0);
    EXPECT_EQ(model.FindRow(0, L"250"), 0);
}
