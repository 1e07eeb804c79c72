#pragma once

// The table behind every grid of the program: cells with their look, hidden rows and columns,
// whole-row selection, sorting by a key column, the fill and read-only locks and the clipboard
// text. Headless; the wx grid (platform/wx/GridCtrl.h) shows it through a virtual table and
// turns mouse and keys into the calls below.
//
// Numbering as the grids use it: row 0 is the header row, rows 1..GetRowCount() the data rows;
// column 0 holds each row's key (the grids hide it), columns 1..GetColCount() the data. Counts
// are the highest numbers, so an empty grid has row count 0 and still its header row.
//
// UI thread only.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CString.h"
#include "platform/GridText.h"
#include "platform/GridTextStore.h"
#include "platform/WinTypes.h"

// The control of a cell.
namespace GridControl {
constexpr WORD Text = 0;             // plain text, never edited
constexpr WORD CheckBox = 52523;     // "1" checked, anything else unchecked; drawn as a 3-D box
constexpr WORD PlainHeader = 52520;  // a header cell without a drop-down
constexpr WORD HeaderCombo = 52540;  // a header cell with the grid's drop-down (choices below)
}  // namespace GridControl

// The tooltip of a cell is its user attribute of this number in the grids' own terms.
constexpr int GRID_TOOLTIP_ATTRIBUTE = 51022;

// The most characters a cell keeps (SetValue) and the view measures, draws or shows as a tooltip:
// painting measures the text of every visible cell, so one huge field would stall the window.
constexpr int GRID_MAX_CELL_TEXT = 1000;
// The text as far as a cell keeps and shows it.
CString GridCellText(const CString& text);
CString GridCellText(const CGridText& text);

enum class EGridAlign
{
    Left,
    Centre,
    Right
};

namespace GridBorder {
constexpr BYTE Left = 0x1;
constexpr BYTE Top = 0x2;
constexpr BYTE Right = 0x4;
constexpr BYTE Bottom = 0x8;
}  // namespace GridBorder

// "Not set": the grid's own default (white interior, header cells the light grey of a button
// face; black text and borders).
constexpr COLORREF GRID_DEFAULT_COLOUR = 0xFFFFFFFF;

struct SGridCell
{
    CGridText value;
    CGridText choices;  // drop-down entries, one per line (line feed separated)
    CGridText tooltip;  // GRID_TOOLTIP_ATTRIBUTE
    WORD control = GridControl::Text;
    COLORREF interior = GRID_DEFAULT_COLOUR;
    COLORREF textColour = GRID_DEFAULT_COLOUR;
    COLORREF borderColour = GRID_DEFAULT_COLOUR;
    BYTE borders = 0;      // GridBorder bits drawn in borderColour
    bool noFrame = false;  // no 3-D frame (header cells have one by default)
    bool bold = false;
    EGridAlign align = EGridAlign::Left;
};

enum class EGridSelection
{
    SingleRow,
    MultipleRows
};

// What a change of the model asks of its view; the view repaints what it is told. Nothing is
// reported while the fill lock or the read-only lock is set; releasing the last lock reports
// one GridChanged.
class IGridModelListener
{
public:
    virtual ~IGridModelListener() = default;
    // Rows or columns came or went, or the lock was released: redraw everything.
    virtual void GridChanged() = 0;
    // The cells of the range changed (inclusive; the whole row when col1..col2 span it).
    virtual void CellsChanged(int row1, int col1, int row2, int col2) = 0;
};

class CGridModel
{
public:
    CGridModel();

    void SetListener(IGridModelListener* listener) { m_listener = listener; }

    // ---- size
    // Data rows 1..rows; new rows are empty, rows beyond go. Keeps the header row. Rows that go
    // keep the room of their texts for the rows that come next: a grid cleared before each new
    // page fills it without an allocation per cell.
    void SetRowCount(int rows);
    int GetRowCount() const;
    // Columns 0..cols.
    void SetColCount(int cols);
    int GetColCount() const;
    // Removes data rows first..last (clamped to 1..row count); later rows move up.
    void RemoveRows(int first, int last);

    // ---- cells (a row or column outside the grid: Cell() of a static empty cell, setters do
    // nothing)
    const SGridCell& Cell(int row, int col) const;
    // The cell to change in place; call CellsChanged afterwards (or use the setters).
    SGridCell* MutableCell(int row, int col);
    // The cell's text itself: it reads the cell's value after every change. Its characters stay
    // where they are until the cell is written again or a SetValue moves the rows' texts to a
    // new store (when most of the old one was given up); keep a copy to hold on to them.
    const CGridText& GetValue(int row, int col) const;
    // The value as far as a cell keeps it (GRID_MAX_CELL_TEXT). A data row's value goes into the
    // model's text store, after the texts written before it: a page costs no allocation per
    // cell, and a refill after the row count went to 0 writes the store again from its start.
    // A cell written again with a text no longer than its former one keeps its place there.
    void SetValue(int row, int col, const CString& value);
    void SetValue(int row, int col, std::wstring_view value);
    void SetValue(int row, int col, const std::wstring& value) { SetValue(row, col, std::wstring_view(value)); }
    void SetValue(int row, int col, const wchar_t* value);
    void SetValue(int row, int col, const CGridText& value) { SetValue(row, col, value.View()); }
    // The same style value on cells col1..col2 of rows row1..row2.
    void SetInterior(int row1, int col1, int row2, int col2, COLORREF colour);
    void SetTextColour(int row1, int col1, int row2, int col2, COLORREF colour);
    void SetAlign(int row1, int col1, int row2, int col2, EGridAlign align);
    void SetBold(int row1, int col1, int row2, int col2, bool bold);
    // Reports a change the caller made through MutableCell.
    void CellsChanged(int row1, int col1, int row2, int col2);

    // ---- hidden rows and columns (hidden ones keep their cells and are sorted with the rest)
    void HideRows(int first, int last, bool hide);
    bool IsRowHidden(int row) const;
    void HideColumn(int col, bool hide);
    bool IsColumnHidden(int col) const;

    // ---- selection: whole data rows
    void SetSelectionMode(EGridSelection mode) { m_selectionMode = mode; }
    EGridSelection GetSelectionMode() const { return m_selectionMode; }
    // Selects or deselects data rows first..last (single mode: selecting selects the first shown
    // row of the range and deselects the rest). Hidden rows are never selected; hiding a row
    // deselects it.
    void SelectRows(int first, int last, bool select);
    void ClearSelection();
    bool IsRowSelected(int row) const;
    // The selected data rows in ascending order; with `currentWhenNone`, the current row when no
    // row is selected and the current row is a data row.
    std::vector<int> GetSelectedRows(bool currentWhenNone = true) const;
    // The current cell (0, 0 when none); moving it selects nothing.
    void SetCurrentCell(int row, int col);
    int GetCurrentRow() const { return m_currentRow; }
    int GetCurrentCol() const { return m_currentCol; }

    // What a mouse click or arrow key on a data row does to the selection, after the grid's
    // CanStartSelection said yes: plain click = only this row, ctrl = toggle the row (multiple
    // mode), shift = only the range from the row of the last plain or ctrl click (else the
    // current row) to this one, ctrl+shift = that range added (multiple mode). Single mode
    // ignores ctrl and shift. A hidden row or the header row changes nothing. The current cell
    // moves to (row, 1). True when the set of selected rows changed.
    bool UserSelectRow(int row, bool ctrl, bool shift);

    // ---- sorting
    // Sorts data rows 1..row count by the text of `keyColumn` (cells, hidden state and
    // selection move with their row; equal keys keep their order). Keys compare as numbers when
    // both are numbers ("-12", "1234", "12,50", "1.234,50" read as German numbers), as dates when
    // both are dates ("31.12.24", "31.12.2024"), as texts (case and umlauts folded, then
    // ordinal) when both are texts. Keys of different kinds order numbers before dates before
    // texts; an empty key sorts after every other in ascending order.
    void SortRows(int keyColumn, bool descending);
    // -1, 0, 1 as the sort compares two keys ascending.
    static int CompareKeys(const CString& left, const CString& right);
    // The same of two cells' texts, read where they lie.
    static int CompareKeyTexts(std::wstring_view left, std::wstring_view right);

    // The first data row whose text in `col` is `value`; 0 when there is none.
    int FindRow(int col, std::wstring_view value) const;

    // Changes whenever a text or a cell's boldness may have changed (writes, rows or columns that
    // come or go), not when rows are only sorted, coloured, selected or hidden: what the texts
    // measure stays valid while it stays the same.
    std::uint64_t GetValuesVersion() const { return m_valuesVersion; }

    // ---- locks
    // The drawing lock of a fill: no change is reported until it is released.
    void SetFillLock(bool locked);
    bool IsFillLocked() const { return m_fillLock; }
    // The update lock: as the fill lock, set and cleared by its owner independently of it.
    void SetReadOnlyLock(bool locked);
    bool IsReadOnlyLocked() const { return m_readOnlyLock; }

    // ---- clipboard
    // Rows 0..row count, each the texts of columns 0..col count joined by ";" (an empty text
    // before the first non-empty one gets no separator), lines joined by a line feed.
    CString ToClipboardText() const;

private:
    void Report(int row1, int col1, int row2, int col2);
    void ReportAll();
    bool IsQuiet() const { return m_fillLock || m_readOnlyLock; }
    void ReleaseLock(bool& lock, bool locked);
    bool IsDataRow(int row) const { return row >= 1 && row <= GetRowCount(); }
    std::vector<bool> SelectionState() const;
    template <class Apply> void ForCells(int row1, int col1, int row2, int col2, Apply apply);
    // visit(row, text) for the data rows' texts in `col` (a column of the grid), in row order,
    // until it returns false.
    template <class Visit> void ForColumnTexts(int col, Visit visit) const;

    struct Row
    {
        std::vector<SGridCell> cells;
        bool hidden = false;
        bool selected = false;
        // The cells still hold a page that went: they read as new ones and are emptied before
        // the row is first written.
        bool stale = false;
        // The store generation the row's store texts belong to; those of an older one are gone.
        std::uint32_t textGeneration = 0;
    };

    // A row as an empty new one, its texts' room kept.
    void ClearKeepingRoom(Row& row);
    // The data or header row `row` (in the grid) ready to be changed.
    Row& WritableRow(int row)
    {
        Row& entry = m_rows[static_cast<std::size_t>(row)];
        if (entry.stale) [[unlikely]]
            ClearKeepingRoom(entry);
        return entry;
    }

    // The longest block of its own a kept cell text holds on to (tooltips set in place).
    static constexpr std::size_t kMostKeptRoom = 256;

    // The header row's texts in blocks of their own, then the store given up: no data row is
    // left to read it.
    void RewindTexts();
    // When most of the store is given up (texts written again longer, rows emptied for a new
    // page without the row count going to 0), the texts of the rows in the grid move to a new
    // store: a grid whose cells are written again and again keeps to about twice its texts.
    void CompactTextsWhenMostlyGivenUp()
    {
        if (m_givenUpTexts > m_texts.Used() / 2 && m_texts.Used() > kLeastCompacted) [[unlikely]]
            CompactTexts();
    }
    void CompactTexts();
    // Below a few blocks a store is not worth moving.
    static constexpr std::size_t kLeastCompacted = 256 * 1024;

    std::vector<Row> m_rows;             // m_rows[0] is the header row
    std::vector<Row> m_spareRows;        // rows that went, with their cells' room
    CGridTextStore m_texts;              // the data rows' values
    std::uint32_t m_textGeneration = 0;  // counts rewinds and compactions of m_texts
    std::uint64_t m_valuesVersion = 0;
    std::size_t m_givenUpTexts = 0;  // characters of m_texts no cell holds any more
    int m_colCount = 0;
    std::vector<bool> m_hiddenColumns;
    EGridSelection m_selectionMode = EGridSelection::SingleRow;
    int m_currentRow = 0;
    int m_currentCol = 0;
    int m_anchorRow = 0;  // where a shift click's range starts: the row of the last plain or ctrl click
    bool m_fillLock = false;
    bool m_readOnlyLock = false;
    bool m_changedWhileQuiet = false;
    IGridModelListener* m_listener = nullptr;
};
