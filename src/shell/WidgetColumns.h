#pragma once

// Where the widgets of a widget workspace sit: two columns, or a wide column and a narrow side
// bar, each stacked from the top with 10 pixels between widgets. With "resizeChilds" the
// stretching widgets of a column share its free height. Headless: the frame keeps one box per
// widget here, lets the rules move the boxes and then moves its windows to them.

#include <optional>
#include <vector>

#include "platform/CString.h"
#include "platform/WinTypes.h"

struct SWidgetBox
{
    DWORD flags = 0;  // the widget's flag word (WidgetFlags.h)
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class CWidgetColumns
{
public:
    static constexpr DWORD ResizeChilds = 0x1;
    static constexpr DWORD SideBar = 0x2;
    static constexpr DWORD LeftHoldsHidden = 0x4;
    static constexpr DWORD RightHoldsHidden = 0x8;
    static constexpr int kSideBarWidth = 360;
    static constexpr int kCollapsedSideBarWidth = 28;
    static constexpr int kGap = 10;

    // `frameType` "customer" leaves a 10-pixel margin above the columns.
    CWidgetColumns(DWORD frameFlags, const CString& frameType);

    // Computes the column geometry for a client area (done before widgets are added).
    void SetClientSize(int width, int height);
    // Adds a widget with its full flag word (creation bits included); returns its number. A wide
    // widget goes into both columns, after the wide ones before it and before all others.
    int Add(DWORD flags, int controlNumber, int height);

    // The first layout after all widgets were added: without resizeChilds both columns are
    // stacked; with it the first size event lays them out.
    void LayOutCreated();
    // A new client size: geometry, heights (resizeChilds), then horizontal placement.
    void Resize(int width, int height);
    // After a widget was closed, collapsed, expanded or resized.
    void RelayoutWidget(int widget);
    // The side bar folded to its 28-pixel strip or opened again; `widget` is the side-bar widget.
    void SetSideBarCollapsed(bool collapsed, int widget);

    std::vector<SWidgetBox>& Boxes() { return m_boxes; }
    const std::vector<SWidgetBox>& Boxes() const { return m_boxes; }
    const std::vector<int>& LeftColumn() const { return m_left; }
    const std::vector<int>& RightColumn() const { return m_right; }
    DWORD FrameFlags() const { return m_frameFlags; }
    bool HoldsHiddenWidgets() const { return (m_frameFlags & (LeftHoldsHidden | RightHoldsHidden)) != 0; }
    int ColumnWidth() const { return m_columnWidth; }
    int RightX() const { return m_rightX; }
    int SideBarWidth() const { return m_sideBarWidth; }

private:
    bool Customer() const { return m_customer; }
    bool HasSideBar() const { return (m_frameFlags & SideBar) != 0; }
    void ComputeGeometry();
    bool Stretches(DWORD flags) const;
    void Stack(const std::vector<int>& column, DWORD columnBit, std::optional<int> stretch);
    void Distribute(const std::vector<int>& column, DWORD columnBit);
    void Restack(DWORD columnBit);
    void PlaceHorizontally();

    DWORD m_frameFlags = 0;
    bool m_customer = false;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_columnWidth = 0;
    int m_rightX = 0;
    int m_sideBarWidth = kSideBarWidth;
    int m_widePosition = 0;
    std::vector<SWidgetBox> m_boxes;
    std::vector<int> m_left;
    std::vector<int> m_right;
};
