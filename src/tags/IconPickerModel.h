#pragma once

// The grid of an icon picker: the store's unused icons in cells of 24 x 24 pixels, as many
// columns as fit the client width (at least one), scrolled by whole rows. Selection, scrolling,
// key moves and hit tests are worked out here; the window (CIconPicker) draws and forwards.

#include <optional>
#include <vector>

#include "tags/Tags.h"

namespace korvell::basetags {

class CIconPickerModel
{
public:
    static constexpr int CellSize = 24;
    // The 16 x 16 icon sits this far inside its cell; a click must hit the icon's square.
    static constexpr int IconInset = 4;

    // A new list of icons; the selection is cleared, the top row kept within the new rows.
    void SetIcons(std::vector<ITags::Id> icons);
    void SetClientSize(int width, int height);

    int GetCount() const { return static_cast<int>(m_icons.size()); }
    ITags::Id GetIconAt(int index) const;
    int GetColumns() const;
    int GetVisibleRows() const;
    int GetRows() const;
    int GetSelected() const { return m_selected; }
    int GetTopRow() const { return m_topRow; }
    // Pixel position of a cell's top-left corner in the client area (the top row scrolled).
    int CellLeft(int index) const;
    int CellTop(int index) const;

    ITags::Id GetSelectedIconId() const;
    // An index past the last selects the last, a negative one nothing; true when it changed.
    bool Select(int index);
    bool SelectIcon(ITags::Id icon);
    // Without a selection selects the first icon; else moves by `delta` when the result stays
    // on an icon. True when the selection changed.
    bool MoveSelection(int delta);
    // The icon index a click at (x, y) selects; nothing beyond the last column or outside the
    // icon's square of its cell.
    std::optional<int> HitTest(int x, int y) const;

    // Scrolls to `row`, kept within the rows (at most the last full page); true when the top
    // row changed.
    bool ScrollTo(int row);
    bool LineUp();
    // One row down while the next row holds icons, so the last row can come up to the top.
    bool LineDown();
    bool PageUp();
    // A page down while the next row holds icons, at most to the last row at the top.
    bool PageDown();
    // Scrolls as little as needed to show the selected cell; true when it scrolled.
    bool EnsureSelectionVisible();

private:
    std::vector<ITags::Id> m_icons;
    int m_width = 0;
    int m_height = 0;
    int m_selected = -1;
    int m_topRow = 0;
};

}  // namespace korvell::basetags
