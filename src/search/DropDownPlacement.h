#pragma once

// Where the name and airport drop-down goes and how large its list is: a function of the two
// widest texts, the row count and height, the anchor field (screen coordinates) and the screen
// width. At most 15 rows are shown; more give a vertical scroll bar. The drop-down opens under
// the field, left-aligned, or right-aligned with the field for hotel names and places and
// whenever it would leave the screen on the right.

struct SDropDownRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    friend bool operator==(const SDropDownRect&, const SDropDownRect&) = default;
};

struct SDropDownPlaceInput
{
    int nameWidth = 0;    // widest text of column 1
    int detailWidth = 0;  // widest text of column 2
    int rowCount = 0;
    int rowHeight = 0;
    SDropDownRect anchor;  // the owner's field, screen coordinates
    int screenWidth = 0;
    int mode = -1;
};

struct SDropDownPlacement
{
    int columnWidths[3] = {0, 0, 0};
    int listWidth = 0;
    int listHeight = 0;
    bool verticalScrollBar = false;
    SDropDownRect window;  // screen coordinates

    friend bool operator==(const SDropDownPlacement&, const SDropDownPlacement&) = default;
};

class CDropDownPlacement
{
public:
    static constexpr int kMaxVisibleRows = 15;

    static SDropDownPlacement Place(const SDropDownPlaceInput& input);
};
