#include "platform/GridModel.h"

#include <cmath>
#include <cwchar>
#include <cwctype>
#include <numeric>
#include <optional>
#include <string>
#include <tuple>

namespace {

const SGridCell kNoCell{};

// ---- sort keys

bool IsDigit(wchar_t ch)
{
    return ch >= L'0' && ch <= L'9';
}

std::wstring_view TrimBlanks(std::wstring_view text)
{
    const auto isBlank = [](wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// True when every group after the first of `digits` split at '.' has three digits ("1.234.567").
bool HasThousandsGroups(std::wstring_view digits)
{
    std::size_t dot = digits.find(L'.');
    if (dot == 0 || dot > 3)
        return false;
    while (dot != std::wstring_view::npos) {
        const std::size_t next = digits.find(L'.', dot + 1);
        const std::size_t end = next == std::wstring_view::npos ? digits.size() : next;
        if (end - dot - 1 != 3)
            return false;
        dot = next;
    }
    return true;
}

// A number as the grids' keys write them: "-12", "1234", "12,50", "1.234,50" (German), and a
// single decimal point ("3.5") where the dots cannot be thousands separators.
std::optional<double> ParseNumber(std::wstring_view text)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == L'-' || text.front() == L'+')) {
        negative = text.front() == L'-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::wstring_view whole = text;
    std::wstring_view fraction;
    const std::size_t comma = text.find(L',');
    if (comma != std::wstring_view::npos) {
        whole = text.substr(0, comma);
        fraction = text.substr(comma + 1);
        if (fraction.empty())
            return std::nullopt;
    }
    if (whole.empty())
        return std::nullopt;
    for (wchar_t ch : fraction)
        if (!IsDigit(ch))
            return std::nullopt;
    for (wchar_t ch : whole)
        if (!IsDigit(ch) && ch != L'.')
            return std::nullopt;
    std::wstring digits;
    if (whole.find(L'.') == std::wstring_view::npos) {
        digits.assign(whole);
    } else if (HasThousandsGroups(whole)) {
        for (wchar_t ch : whole)
            if (ch != L'.')
                digits += ch;
    } else if (comma == std::wstring_view::npos && whole.find(L'.') == whole.rfind(L'.') && whole.front() != L'.' &&
        whole.back() != L'.') {
        digits.assign(whole);  // "3.5": a decimal point
    } else {
        return std::nullopt;
    }
    if (!fraction.empty())
        digits += L'.' + std::wstring(fraction);
    const double value = std::wcstod(digits.c_str(), nullptr);
    return negative ? -value : value;
}

// A date "%d.%m.%y" or "%d.%m.%Y" as (year, month, day); two-digit years as strptime reads them
// (69..99 the 1900s, 00..68 the 2000s).
std::optional<std::tuple<int, int, int>> ParseDate(std::wstring_view text)
{
    text = TrimBlanks(text);
    int parts[3] = {0, 0, 0};
    int lengths[3] = {0, 0, 0};
    int part = 0;
    for (wchar_t ch : text) {
        if (ch == L'.') {
            if (++part > 2)
                return std::nullopt;
        } else if (IsDigit(ch)) {
            parts[part] = parts[part] * 10 + (ch - L'0');
            if (++lengths[part] > 4)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (part != 2 || lengths[0] < 1 || lengths[0] > 2 || lengths[1] < 1 || lengths[1] > 2)
        return std::nullopt;
    int year = parts[2];
    if (lengths[2] == 2)
        year += year < 69 ? 2000 : 1900;
    else if (lengths[2] != 4)
        return std::nullopt;
    const int month = parts[1];
    const int day = parts[0];
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return std::nullopt;
    return std::make_tuple(year, month, day);
}

// Lower case without accents, so "Äpfel", "apfel" and "Apfel" sort together; "ß" reads "ss".
void AppendFolded(std::wstring_view text, std::wstring& folded)
{
    // Latin-1 letters U+00C0..U+00FF folded to their base letter (lower case); 0 = keep.
    static const wchar_t kLatin1[] = L"aaaaaaaceeeeiiii"     // C0..CF
                                     L"dnooooo\0ouuuuy\0\0"  // D0..DF (D7 ×, DE Þ, DF ß)
                                     L"aaaaaaaceeeeiiii"     // E0..EF
                                     L"dnooooo\0ouuuuy\0y";  // F0..FF (F7 ÷, FE þ)
    for (wchar_t ch : text) {
        if (ch >= L'A' && ch <= L'Z') {
            folded += static_cast<wchar_t>(ch - L'A' + L'a');
        } else if (ch == 0xDF) {
            folded += L"ss";
        } else if (ch >= 0xC0 && ch <= 0xFF && kLatin1[ch - 0xC0] != 0) {
            folded += kLatin1[ch - 0xC0];
        } else if (ch > 0xFF) {
            folded += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(ch)));
        } else {
            folded += ch;
        }
    }
}

template <class T> int ThreeWay(const T& left, const T& right)
{
    return left < right ? -1 : (right < left ? 1 : 0);
}

// A key read once: a sort compares each key about log2(rows) times, and reading a number, a
// date or the folded text at every comparison made a header click on 10,000 rows take a
// hundred times the sort itself. Folded texts lie one after the other in `folded`.
struct SSortKey
{
    int kind = 3;      // numbers, dates, texts, empty
    double value = 0;  // the number, or a date as yyyymmdd
    std::size_t foldedStart = 0;
    std::size_t foldedLength = 0;
    std::wstring_view text;
};

// The most common key, digits alone ("1249", "-3"), read without the copy ParseNumber makes.
std::optional<double> ParsePlainInteger(std::wstring_view text)
{
    const bool negative = !text.empty() && text.front() == L'-';
    if (negative || (!text.empty() && text.front() == L'+'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 15)
        return std::nullopt;
    long long value = 0;
    for (wchar_t ch : text) {
        if (!IsDigit(ch))
            return std::nullopt;
        value = value * 10 + (ch - L'0');
    }
    return static_cast<double>(negative ? -value : value);
}

SSortKey ReadSortKey(std::wstring_view raw, std::wstring& folded)
{
    SSortKey key;
    key.text = TrimBlanks(raw);
    if (key.text.empty())
        return key;
    if (const std::optional<double> plain = ParsePlainInteger(key.text)) {
        key.kind = 0;
        key.value = *plain;
    } else if (const std::optional<double> number = ParseNumber(key.text)) {
        key.kind = 0;
        key.value = *number;
    } else if (const auto date = ParseDate(key.text)) {
        key.kind = 1;
        key.value = std::get<0>(*date) * 10000.0 + std::get<1>(*date) * 100.0 + std::get<2>(*date);
    } else {
        key.kind = 2;
        key.foldedStart = folded.size();
        AppendFolded(key.text, folded);
        key.foldedLength = folded.size() - key.foldedStart;
    }
    return key;
}

// Keys of different kinds order by kind (numbers, dates, texts, empty), so that the order stays
// transitive in a column that mixes them: "2" < "10" < "1a" < "2" would be a cycle.
int CompareSortKeys(const SSortKey& left, const SSortKey& right, const std::wstring& folded)
{
    if (left.kind != right.kind)
        return ThreeWay(left.kind, right.kind);
    if (left.kind < 2)
        return ThreeWay(left.value, right.value);
    if (left.kind == 3)
        return 0;
    const std::wstring_view leftFolded(folded.data() + left.foldedStart, left.foldedLength);
    const std::wstring_view rightFolded(folded.data() + right.foldedStart, right.foldedLength);
    const int compared = ThreeWay(leftFolded, rightFolded);
    return compared != 0 ? compared : ThreeWay(left.text, right.text);
}

}  // namespace

CGridModel::CGridModel()
    : m_rows(1)
    , m_hiddenColumns(1)
{
    m_rows[0].cells.resize(1);
}

// ---- size

void CGridModel::SetRowCount(int rows)
{
    ++m_valuesVersion;
    rows = std::max(rows, 0);
    const std::size_t wanted = static_cast<std::size_t>(rows) + 1;
    while (m_rows.size() > wanted) {
        m_spareRows.push_back(std::move(m_rows.back()));
        m_rows.pop_back();
    }
    if (rows == 0)
        RewindTexts();
    while (m_rows.size() < wanted && !m_spareRows.empty()) {
        // Its cells are emptied when the row is first written: the fill that follows then finds
        // them in the cache, instead of a pass over the whole page before it.
        Row& row = m_spareRows.back();
        row.stale = true;
        row.hidden = false;
        row.selected = false;
        m_rows.push_back(std::move(row));
        m_spareRows.pop_back();
    }
    const std::size_t firstNew = m_rows.size();
    m_rows.resize(wanted);
    for (std::size_t row = firstNew; row < m_rows.size(); ++row)
        m_rows[row].textGeneration = m_textGeneration;
    for (Row& row : m_rows)
        row.cells.resize(static_cast<std::size_t>(m_colCount) + 1);
    if (m_currentRow > rows) {
        m_currentRow = 0;
        m_currentCol = 0;
    }
    if (m_anchorRow > rows)
        m_anchorRow = 0;
    ReportAll();
}

void CGridModel::ClearKeepingRoom(Row& row)
{
    const bool textsLive = row.textGeneration == m_textGeneration;
    std::size_t givenUp = 0;
    // Member by member: a cell assigned anew would build and move three texts. A cell whose
    // look the fill did not change is only read: its look is compared in one go (no branch per
    // member) and written only when it differs.
    static const SGridCell fresh;
    for (SGridCell& cell : row.cells) {
        givenUp += cell.value.ClearKeepingOwnRoom(kMostKeptRoom);
        givenUp += cell.choices.ClearKeepingOwnRoom(kMostKeptRoom);
        givenUp += cell.tooltip.ClearKeepingOwnRoom(kMostKeptRoom);
        const bool freshLook = static_cast<int>(cell.control == fresh.control) &
            static_cast<int>(cell.interior == fresh.interior) & static_cast<int>(cell.textColour == fresh.textColour) &
            static_cast<int>(cell.borderColour == fresh.borderColour) &
            static_cast<int>(cell.borders == fresh.borders) & static_cast<int>(cell.noFrame == fresh.noFrame) &
            static_cast<int>(cell.bold == fresh.bold) & static_cast<int>(cell.align == fresh.align);
        if (!freshLook) {
            cell.control = fresh.control;
            cell.interior = fresh.interior;
            cell.textColour = fresh.textColour;
            cell.borderColour = fresh.borderColour;
            cell.borders = fresh.borders;
            cell.noFrame = fresh.noFrame;
            cell.bold = fresh.bold;
            cell.align = fresh.align;
        }
    }
    row.hidden = false;
    row.selected = false;
    row.stale = false;
    row.textGeneration = m_textGeneration;
    if (textsLive)
        m_givenUpTexts += givenUp;
}

// ---- text store

void CGridModel::RewindTexts()
{
    for (SGridCell& cell : m_rows[0].cells) {
        for (CGridText* text : {&cell.value, &cell.choices, &cell.tooltip})
            if (text->IsInStore())
                *text = CGridText(*text);
    }
    m_texts.Rewind();
    ++m_textGeneration;
    m_givenUpTexts = 0;
}

void CGridModel::CompactTexts()
{
    CGridTextStore compacted;
    for (Row& row : m_rows) {
        // A row that still holds a page that went is emptied before it is read.
        if (row.stale)
            continue;
        for (SGridCell& cell : row.cells) {
            for (CGridText* text : {&cell.value, &cell.choices, &cell.tooltip}) {
                if (!text->IsInStore())
                    continue;
                const std::wstring_view old = text->View();
                *text = CGridText();
                text->AssignInStore(old, compacted);
            }
        }
    }
    // The old store goes only now: every text above was copied out of it first.
    m_texts = std::move(compacted);
    ++m_textGeneration;
    for (Row& row : m_rows)
        if (!row.stale)
            row.textGeneration = m_textGeneration;
    m_givenUpTexts = 0;
}

int CGridModel::GetRowCount() const
{
    return static_cast<int>(m_rows.size()) - 1;
}

void CGridModel::SetColCount(int cols)
{
    ++m_valuesVersion;
    m_colCount = std::max(cols, 0);
    m_hiddenColumns.resize(static_cast<std::size_t>(m_colCount) + 1);
    for (Row& row : m_rows)
        row.cells.resize(static_cast<std::size_t>(m_colCount) + 1);
    if (m_currentCol > m_colCount)
        m_currentCol = m_colCount;
    ReportAll();
}

int CGridModel::GetColCount() const
{
    return m_colCount;
}

void CGridModel::RemoveRows(int first, int last)
{
    first = std::max(first, 1);
    last = std::min(last, GetRowCount());
    if (first > last)
        return;
    ++m_valuesVersion;
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    if (GetRowCount() == 0)
        RewindTexts();
    const int removed = last - first + 1;
    const auto follow = [&](int& row) {
        if (row > last)
            row -= removed;
        else if (row >= first)
            row = 0;
    };
    follow(m_currentRow);
    if (m_currentRow == 0)
        m_currentCol = 0;
    follow(m_anchorRow);
    ReportAll();
}

// ---- cells

const SGridCell& CGridModel::Cell(int row, int col) const
{
    if (row < 0 || row > GetRowCount() || col < 0 || col > m_colCount)
        return kNoCell;
    if (m_rows[row].stale)
        return kNoCell;
    return m_rows[row].cells[col];
}

SGridCell* CGridModel::MutableCell(int row, int col)
{
    if (row < 0 || row > GetRowCount() || col < 0 || col > m_colCount)
        return nullptr;
    ++m_valuesVersion;
    return &WritableRow(row).cells[col];
}

const CGridText& CGridModel::GetValue(int row, int col) const
{
    return Cell(row, col).value;
}

CString GridCellText(const CString& text)
{
    return text.GetLength() > GRID_MAX_CELL_TEXT ? text.Left(GRID_MAX_CELL_TEXT) : text;
}

CString GridCellText(const CGridText& text)
{
    return CString(text.View().substr(0, GRID_MAX_CELL_TEXT));
}

void CGridModel::SetValue(int row, int col, const CString& value)
{
    SetValue(row, col, std::wstring_view(value.Std()));
}

void CGridModel::SetValue(int row, int col, std::wstring_view value)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size() || col < 0 || col > m_colCount)
        return;
    CGridText& text = WritableRow(row).cells[static_cast<std::size_t>(col)].value;
    value = value.substr(0, GRID_MAX_CELL_TEXT);
    ++m_valuesVersion;
    // The header row outlives every page: its texts take blocks of their own, so that the store
    // can be rewound when the last data row goes.
    if (row == 0) [[unlikely]] {
        text = value;
    } else {
        m_givenUpTexts += text.AssignInStore(value, m_texts);
        // Only once the value is written: it may lie in the store.
        CompactTextsWhenMostlyGivenUp();
    }
    Report(row, col, row, col);
}

void CGridModel::SetValue(int row, int col, const wchar_t* value)
{
    SetValue(row, col, value != nullptr ? std::wstring_view(value) : std::wstring_view());
}

template <class Apply> void CGridModel::ForCells(int row1, int col1, int row2, int col2, Apply apply)
{
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, GetRowCount());
    col2 = std::min(col2, m_colCount);
    if (row1 > row2 || col1 > col2)
        return;
    for (int row = row1; row <= row2; ++row) {
        Row& entry = WritableRow(row);
        for (int col = col1; col <= col2; ++col)
            apply(entry.cells[col]);
    }
    Report(row1, col1, row2, col2);
}

void CGridModel::SetInterior(int row1, int col1, int row2, int col2, COLORREF colour)
{
    ForCells(row1, col1, row2, col2, [colour](SGridCell& cell) { cell.interior = colour; });
}

void CGridModel::SetTextColour(int row1, int col1, int row2, int col2, COLORREF colour)
{
    ForCells(row1, col1, row2, col2, [colour](SGridCell& cell) { cell.textColour = colour; });
}

void CGridModel::SetAlign(int row1, int col1, int row2, int col2, EGridAlign align)
{
    ForCells(row1, col1, row2, col2, [align](SGridCell& cell) { cell.align = align; });
}

void CGridModel::SetBold(int row1, int col1, int row2, int col2, bool bold)
{
    ++m_valuesVersion;
    ForCells(row1, col1, row2, col2, [bold](SGridCell& cell) { cell.bold = bold; });
}

void CGridModel::CellsChanged(int row1, int col1, int row2, int col2)
{
    ++m_valuesVersion;
    Report(row1, col1, row2, col2);
}

// ---- hidden rows and columns

void CGridModel::HideRows(int first, int last, bool hide)
{
    first = std::max(first, 0);
    last = std::min(last, GetRowCount());
    if (first > last)
        return;
    for (int row = first; row <= last; ++row) {
        m_rows[row].hidden = hide;
        // A row the agent cannot see must not be acted on as part of the selection.
        if (hide)
            m_rows[row].selected = false;
    }
    ReportAll();
}

bool CGridModel::IsRowHidden(int row) const
{
    return row >= 0 && row <= GetRowCount() && m_rows[row].hidden;
}

void CGridModel::HideColumn(int col, bool hide)
{
    if (col < 0 || col > m_colCount)
        return;
    m_hiddenColumns[col] = hide;
    ReportAll();
}

bool CGridModel::IsColumnHidden(int col) const
{
    return col >= 0 && col <= m_colCount && m_hiddenColumns[col];
}

// ---- selection

std::vector<bool> CGridModel::SelectionState() const
{
    std::vector<bool> state(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        state[row] = m_rows[row].selected;
    return state;
}

void CGridModel::SelectRows(int first, int last, bool select)
{
    first = std::max(first, 1);
    last = std::min(last, GetRowCount());
    if (first > last)
        return;
    if (select && m_selectionMode == EGridSelection::SingleRow) {
        for (Row& row : m_rows)
            row.selected = false;
        for (int row = first; row <= last; ++row)
            if (!m_rows[row].hidden) {
                m_rows[row].selected = true;
                break;
            }
        Report(1, 0, GetRowCount(), m_colCount);
        return;
    }
    for (int row = first; row <= last; ++row)
        m_rows[row].selected = select && !m_rows[row].hidden;
    Report(first, 0, last, m_colCount);
}

void CGridModel::ClearSelection()
{
    for (Row& row : m_rows)
        row.selected = false;
    if (GetRowCount() > 0)
        Report(1, 0, GetRowCount(), m_colCount);
}

bool CGridModel::IsRowSelected(int row) const
{
    return IsDataRow(row) && m_rows[row].selected;
}

std::vector<int> CGridModel::GetSelectedRows(bool currentWhenNone) const
{
    std::vector<int> rows;
    for (int row = 1; row <= GetRowCount(); ++row)
        if (m_rows[row].selected)
            rows.push_back(row);
    if (rows.empty() && currentWhenNone && IsDataRow(m_currentRow) && !m_rows[m_currentRow].hidden)
        rows.push_back(m_currentRow);
    return rows;
}

void CGridModel::SetCurrentCell(int row, int col)
{
    m_currentRow = row;
    m_currentCol = col;
}

bool CGridModel::UserSelectRow(int row, bool ctrl, bool shift)
{
    if (!IsDataRow(row) || m_rows[row].hidden)
        return false;
    const std::vector<bool> before = SelectionState();
    const bool multiple = m_selectionMode == EGridSelection::MultipleRows;
    if (multiple && shift) {
        const int anchor = IsDataRow(m_anchorRow) ? m_anchorRow : (IsDataRow(m_currentRow) ? m_currentRow : row);
        if (!ctrl)
            for (Row& each : m_rows)
                each.selected = false;
        for (int each = std::min(anchor, row); each <= std::max(anchor, row); ++each)
            m_rows[each].selected = m_rows[each].selected || !m_rows[each].hidden;
    } else if (multiple && ctrl) {
        m_rows[row].selected = !m_rows[row].selected;
        m_anchorRow = row;
    } else {
        for (Row& each : m_rows)
            each.selected = false;
        m_rows[row].selected = true;
        m_anchorRow = row;
    }
    SetCurrentCell(row, 1);
    const bool changed = SelectionState() != before;
    if (changed)
        Report(1, 0, GetRowCount(), m_colCount);
    return changed;
}

// ---- sorting

int CGridModel::CompareKeys(const CString& left, const CString& right)
{
    return CompareKeyTexts(left.Std(), right.Std());
}

int CGridModel::CompareKeyTexts(std::wstring_view left, std::wstring_view right)
{
    std::wstring folded;
    const SSortKey leftKey = ReadSortKey(left, folded);
    const SSortKey rightKey = ReadSortKey(right, folded);
    return CompareSortKeys(leftKey, rightKey, folded);
}

template <class Visit> void CGridModel::ForColumnTexts(int col, Visit visit) const
{
    // Once rows were sorted, their cells (a block per row) and texts (in the store in the order
    // they were written) lie scattered over megabytes: read one after the other, every row
    // waits for memory two times. The reads are started rows ahead instead, the cell first and
    // its text once the cell has come in, so that the waits overlap.
    constexpr int kCellsAhead = 16;
    constexpr int kTextsAhead = 8;
    const int rowCount = GetRowCount();
    const auto live = [this](int row) { return row <= GetRowCount() && !m_rows[static_cast<std::size_t>(row)].stale; };
    for (int row = 1; row <= std::min(kCellsAhead, rowCount); ++row)
        if (live(row))
            __builtin_prefetch(&m_rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(col)]);
    for (int row = 1; row <= rowCount; ++row) {
        if (live(row + kCellsAhead))
            __builtin_prefetch(
                &m_rows[static_cast<std::size_t>(row + kCellsAhead)].cells[static_cast<std::size_t>(col)]);
        if (live(row + kTextsAhead))
            __builtin_prefetch(m_rows[static_cast<std::size_t>(row + kTextsAhead)]
                                   .cells[static_cast<std::size_t>(col)]
                                   .value.GetString());
        const Row& entry = m_rows[static_cast<std::size_t>(row)];
        if (!visit(row, entry.stale ? std::wstring_view() : entry.cells[static_cast<std::size_t>(col)].value.View()))
            return;
    }
}

void CGridModel::SortRows(int keyColumn, bool descending)
{
    const int rowCount = GetRowCount();
    if (rowCount < 2 || keyColumn < 0 || keyColumn > m_colCount)
        return;
    // Each key read once, in a pass that reads ahead. The sort itself moves only a number, the
    // row and the kind (a plain sort's pair of key and row); a text key's folded and own text
    // are looked up beside it, by the row.
    struct SKeyedRow
    {
        double value = 0;
        std::int32_t row = 0;
        std::int32_t kind = 3;
    };
    std::wstring folded;
    std::vector<SSortKey> keys(static_cast<std::size_t>(rowCount));
    std::vector<SKeyedRow> keyed(static_cast<std::size_t>(rowCount));
    ForColumnTexts(keyColumn, [&](int row, std::wstring_view text) {
        const std::size_t index = static_cast<std::size_t>(row - 1);
        keys[index] = ReadSortKey(text, folded);
        keyed[index] = {keys[index].value, row, keys[index].kind};
        return true;
    });
    const auto ascending = [&](const SKeyedRow& left, const SKeyedRow& right) {
        if (left.kind != right.kind)
            return left.kind < right.kind;
        if (left.kind < 2)
            return left.value < right.value;
        if (left.kind == 3)
            return false;
        const std::size_t leftIndex = static_cast<std::size_t>(left.row - 1);
        const std::size_t rightIndex = static_cast<std::size_t>(right.row - 1);
        return CompareSortKeys(keys[leftIndex], keys[rightIndex], folded) < 0;
    };
    if (descending)
        std::stable_sort(keyed.begin(), keyed.end(),
            [&](const SKeyedRow& left, const SKeyedRow& right) { return ascending(right, left); });
    else
        std::stable_sort(keyed.begin(), keyed.end(), ascending);
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    sorted.push_back(std::move(m_rows[0]));
    std::vector<int> newPlace(m_rows.size(), 0);
    for (const SKeyedRow& each : keyed) {
        newPlace[static_cast<std::size_t>(each.row)] = static_cast<int>(sorted.size());
        sorted.push_back(std::move(m_rows[static_cast<std::size_t>(each.row)]));
    }
    m_rows = std::move(sorted);
    if (IsDataRow(m_currentRow))
        m_currentRow = newPlace[m_currentRow];
    if (IsDataRow(m_anchorRow))
        m_anchorRow = newPlace[m_anchorRow];
    ReportAll();
}

int CGridModel::FindRow(int col, std::wstring_view value) const
{
    if (col < 0 || col > m_colCount)
        return 0;
    int found = 0;
    ForColumnTexts(col, [&](int row, std::wstring_view text) {
        if (text == value)
            found = row;
        return found == 0;
    });
    return found;
}

// ---- locks

void CGridModel::ReleaseLock(bool& lock, bool locked)
{
    if (lock == locked)
        return;
    lock = locked;
    if (locked || IsQuiet())
        return;
    m_changedWhileQuiet = false;
    // Whatever happened under the lock, the view redraws once now.
    if (m_listener != nullptr)
        m_listener->GridChanged();
}

void CGridModel::SetFillLock(bool locked)
{
    ReleaseLock(m_fillLock, locked);
}

void CGridModel::SetReadOnlyLock(bool locked)
{
    ReleaseLock(m_readOnlyLock, locked);
}

// ---- clipboard

CString CGridModel::ToClipboardText() const
{
    std::wstring text;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (row > 0)
            text += L'\n';
        std::wstring line;
        if (m_rows[row].stale)
            continue;  // a new row: its cells are empty
        for (const SGridCell& cell : m_rows[row].cells) {
            if (!line.empty())
                line += L';';
            line += cell.value.View();
        }
        text += line;
    }
    return CString(std::move(text));
}

// ---- reports

void CGridModel::Report(int row1, int col1, int row2, int col2)
{
    if (IsQuiet())
        m_changedWhileQuiet = true;
    else if (m_listener != nullptr)
        m_listener->CellsChanged(row1, col1, row2, col2);
}

void CGridModel::ReportAll()
{
    if (IsQuiet())
        m_changedWhileQuiet = true;
    else if (m_listener != nullptr)
        m_listener->GridChanged();
}
