/*
 * Computes the size and position of a drop-down list from its input alone. Text widths and the row
 * count give the list size, which is then widened to the field if it is narrower. The horizontal
 * position comes last, because right alignment needs the final width.
 */
#include "search/DropDownPlacement.h"

#include "search/SearchBarIds.h"

SDropDownPlacement CDropDownPlacement::Place(const SDropDownPlaceInput& input)
{
    SDropDownPlacement placement;
    const int nameWidth = input.nameWidth;
    const int detailWidth = input.detailWidth > 0 ? input.detailWidth + 15 : input.detailWidth;
    placement.columnWidths[1] = nameWidth + 15;
    placement.columnWidths[2] = detailWidth;

    // Twenty rows of height 18 show as fifteen, so the list height is 15 * 18 + 2 = 272.
    if (input.rowCount > kMaxVisibleRows) {
        placement.listHeight = kMaxVisibleRows * input.rowHeight + 2;
        placement.listWidth = nameWidth + detailWidth + 40;
        placement.verticalScrollBar = true;
    } else {
        placement.listHeight = input.rowCount * input.rowHeight + 5;
        placement.listWidth = nameWidth + detailWidth + 20;
    }

    const SDropDownRect& anchor = input.anchor;
    SDropDownRect& window = placement.window;
    window.y = anchor.Bottom() - 1;
    window.height = placement.listHeight + 1;
    window.width = placement.listWidth + 1;
    if (window.width < anchor.width) {
        placement.listWidth = anchor.width;
        window.width = anchor.width + 1;
    }

    window.x = anchor.x;
    const bool rightAligned = input.mode == BarId::NotifyHotelName || input.mode == BarId::NotifyPlace;
    if (rightAligned || window.Right() > input.screenWidth)
        window.x = anchor.Right() + 1 - window.width;
    // Clamped last, so a window too wide for right alignment still shows its left edge.
    if (window.x < 0)
        window.x = 0;
    return placement;
}
