/*
 * Works out an icon picker's grid from a list of icon ids and a client size, and turns icon
 * indexes into cells, pixels and back. The column count is derived afresh from the width on each
 * call, so rows, cell positions and hit tests follow a resize by themselves. Selection and top row
 * are the state that the moves change. Their bool results tell the caller whether anything
 * changed.
 */
#include "tags/IconPickerModel.h"

#include <algorithm>

namespace korvell::basetags {

void CIconPickerModel::SetIcons(std::vector<ITags::Id> icons)
{
    m_icons = std::move(icons);
    m_selected = -1;
    // Ten rows with four visible allow a top row of at most 6; a list that fits resets it to 0.
    m_topRow = std::clamp(m_topRow, 0, std::max(GetRows() - GetVisibleRows(), 0));
}

void CIconPickerModel::SetClientSize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
}

ITags::Id CIconPickerModel::GetIconAt(int index) const
{
    // The selection value -1 lands here too, so GetSelectedIconId gives 0 when nothing is
    // selected.
    if (index < 0 || index >= GetCount())
        return 0;
    return m_icons[static_cast<std::size_t>(index)];
}

int CIconPickerModel::GetColumns() const
{
    // At least one column, because the other methods divide by this value.
    return std::max(m_width / CellSize, 1);
}

int CIconPickerModel::GetVisibleRows() const
{
    // Counts whole rows only: a height of 100 gives 4, a height under one cell gives 0.
    return m_height / CellSize;
}

int CIconPickerModel::GetRows() const
{
    const int columns = GetColumns();
    // Rounds up so that a part-filled last row counts: 10 icons in 4 columns make (10 + 3) / 4 = 3
    // rows.
    return m_icons.empty() ? 0 : (GetCount() + columns - 1) / columns;
}

int CIconPickerModel::CellLeft(int index) const
{
    return (index % GetColumns()) * CellSize;
}

int CIconPickerModel::CellTop(int index) const
{
    // Negative for cells above the top row. With 4 columns and top row 1, index 9 lies in row 2
    // and is drawn at 24.
    return (index / GetColumns() - m_topRow) * CellSize;
}

ITags::Id CIconPickerModel::GetSelectedIconId() const
{
    return GetIconAt(m_selected);
}

bool CIconPickerModel::Select(int index)
{
    // For an empty list this makes the index -1, which the next check keeps as "nothing selected".
    if (index > GetCount() - 1)
        index = GetCount() - 1;
    if (index < 0)
        index = -1;
    if (index == m_selected)
        return false;
    m_selected = index;
    return true;
}

bool CIconPickerModel::SelectIcon(ITags::Id icon)
{
    const auto found = std::find(m_icons.begin(), m_icons.end(), icon);
    // Id 0 stands for no icon, so it clears the selection even if the list should hold a 0.
    return Select(found == m_icons.end() || icon == 0 ? -1 : static_cast<int>(found - m_icons.begin()));
}

bool CIconPickerModel::MoveSelection(int delta)
{
    if (m_selected < 0)
        return Select(0);
    const int target = m_selected + delta;
    // A move off either end is refused, not clamped, so the selection stays where it was.
    if (target < 0 || target >= GetCount())
        return false;
    return Select(target);
}

std::optional<int> CIconPickerModel::HitTest(int x, int y) const
{
    // Division truncates towards zero, so without this check x = -5 would count as column 0.
    if (x < 0 || y < 0)
        return std::nullopt;
    const int column = x / CellSize;
    const int row = y / CellSize;
    if (column >= GetColumns())
        return std::nullopt;
    const int inX = x % CellSize;
    const int inY = y % CellSize;
    // Offsets 4 to 19 hit the 16 pixel icon; 0 to 3 and 20 to 23 are the border.
    if (inX < IconInset || inX >= CellSize - IconInset || inY < IconInset || inY >= CellSize - IconInset)
        return std::nullopt;
    // With 4 columns and top row 2, a click at (30, 30) is column 1, row 1 and gives 1 + 4 * 3 =
    // 13. The index may lie past the last icon; Select then takes the last one.
    return column + GetColumns() * (row + m_topRow);
}

bool CIconPickerModel::ScrollTo(int row)
{
    const int rows = GetRows();
    const int visible = GetVisibleRows();
    if (row + visible > rows)
        row = rows - visible;
    // Must follow the limit above, which goes negative when there are fewer rows than fit.
    if (row < 0)
        row = 0;
    if (row == m_topRow || rows <= visible)
        return false;
    m_topRow = row;
    return true;
}

bool CIconPickerModel::LineUp()
{
    return m_topRow > 0 && ScrollTo(m_topRow - 1);
}

bool CIconPickerModel::LineDown()
{
    // A line goes on while the next row holds icons, past the last full page: the last row may
    // come up to the top (ScrollTo stops at the last full page).
    if ((m_topRow + 1) * GetColumns() >= GetCount())
        return false;
    ++m_topRow;
    return true;
}

bool CIconPickerModel::PageUp()
{
    return m_topRow > 0 && ScrollTo(m_topRow - GetVisibleRows());
}

bool CIconPickerModel::PageDown()
{
    // Like a line, a page goes on past the last full page, but no further than the last row
    // coming up to the top: a page beyond it would show no icon at all.
    if (GetColumns() * (m_topRow + 1) >= GetCount())
        return false;
    // Moves at least one row even when no whole row fits. With 10 rows, 4 visible and top row 7,
    // the result is min(11, 9) = 9.
    m_topRow = std::min(m_topRow + std::max(GetVisibleRows(), 1), GetRows() - 1);
    return true;
}

bool CIconPickerModel::EnsureSelectionVisible()
{
    if (m_selected < 0)
        return false;
    const int row = m_selected / GetColumns();
    if (row < m_topRow)
        return ScrollTo(row);
    const int visible = std::max(GetVisibleRows(), 1);
    if (row >= m_topRow + visible)
        return ScrollTo(row - visible + 1);
    return false;
}

}  // namespace korvell::basetags
