/*
 * Computes the boxes of widgets stacked in two columns, or in one column beside a side bar. Add
 * stores each box in m_boxes and its index in m_left, m_right or both; everything later works
 * through those indexes. Vertical layout runs from Restack or Resize through Distribute, which
 * finds the stretch height, to Stack, which assigns the positions. Horizontal layout is separate,
 * in PlaceHorizontally, and relies on ComputeGeometry having run for the current client and side
 * bar widths.
 */
#include "shell/WidgetColumns.h"

#include <algorithm>

#include "shell/WidgetFlags.h"

namespace {

// A wide widget sits in both columns, whatever its own column bit says.
bool InColumn(DWORD flags, DWORD columnBit)
{
    return (flags & columnBit) != 0 || (flags & WidgetFlag::Wide) != 0;
}

}  // namespace

CWidgetColumns::CWidgetColumns(DWORD frameFlags, const CString& frameType)
    : m_frameFlags(frameFlags & (ResizeChilds | SideBar))
    , m_customer(frameType == L"customer")
{ }

void CWidgetColumns::SetClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
    ComputeGeometry();
}

void CWidgetColumns::ComputeGeometry()
{
    // For a client width of 1000 and a side bar of 200, the left column is 770 wide and the bar
    // spans 790 to 990.
    if (HasSideBar()) {
        m_columnWidth = m_clientWidth - m_sideBarWidth - 30;
        m_rightX = m_clientWidth - m_sideBarWidth - 10;
    } else {
        // Width 1000 gives columns of 485, the right one from 505 to 990. An odd pixel ends up
        // between the columns.
        m_columnWidth = m_clientWidth / 2 - 15;
        m_rightX = m_clientWidth - m_columnWidth - 10;
    }
}

int CWidgetColumns::Add(DWORD flags, int controlNumber, int height)
{
    SWidgetBox box;
    box.flags = flags;
    // A provisional position that lasts until Stack runs. Stack skips a widget that is neither
    // left, right nor wide, so such a widget keeps it.
    box.y = kGap + controlNumber;
    box.height = height;
    if (flags & WidgetFlag::Left) {
        box.x = kGap;
        box.width = m_columnWidth;
    } else {
        box.x = m_rightX;
        box.width = HasSideBar() ? m_sideBarWidth : m_columnWidth;
    }
    const int number = static_cast<int>(m_boxes.size());
    m_boxes.push_back(box);
    if (flags & WidgetFlag::Wide) {
        // Wide widgets enter both lists at m_widePosition, which then advances, so they keep their
        // order of adding. The std::min keeps the iterator inside a shorter list.
        m_left.insert(m_left.begin() + std::min<int>(m_widePosition, static_cast<int>(m_left.size())), number);
        m_right.insert(m_right.begin() + std::min<int>(m_widePosition, static_cast<int>(m_right.size())), number);
        ++m_widePosition;
    } else if (flags & WidgetFlag::Left) {
        m_left.push_back(number);
    } else {
        m_right.push_back(number);
    }
    return number;
}

bool CWidgetColumns::Stretches(DWORD flags) const
{
    // Collapsing cancels Stretch, except in the side bar, where a collapsed widget fills the
    // height even without that flag.
    const bool collapsed = (flags & WidgetFlag::Collapsed) != 0;
    return ((flags & WidgetFlag::Stretch) && !collapsed) || (collapsed && (flags & WidgetFlag::InSideBar));
}

void CWidgetColumns::Stack(const std::vector<int>& column, DWORD columnBit, std::optional<int> stretch)
{
    const DWORD hiddenBit = columnBit == WidgetFlag::Left ? LeftHoldsHidden : RightHoldsHidden;
    bool metHidden = false;
    int y = m_customer ? kGap : 0;
    for (const int number : column) {
        SWidgetBox& box = m_boxes[static_cast<std::size_t>(number)];
        // A hidden widget takes no room and keeps its old box; the column's frame flag records
        // that there is one.
        if (box.flags & WidgetFlag::Hidden) {
            metHidden = true;
            continue;
        }
        if (!InColumn(box.flags, columnBit))
            continue;
        // A wide widget has one box for both columns, so the column stacked last leaves its
        // position and height there.
        box.y = y;
        if (stretch && Stretches(box.flags))
            box.height = *stretch;
        y = box.y + box.height + kGap;
    }
    if (metHidden)
        m_frameFlags |= hiddenBit;
    else
        m_frameFlags &= ~hiddenBit;
}

void CWidgetColumns::Distribute(const std::vector<int>& column, DWORD columnBit)
{
    if (column.empty())
        return;
    int fixed = m_customer ? kGap : 0;
    int stretching = 0;
    for (const int number : column) {
        const SWidgetBox& box = m_boxes[static_cast<std::size_t>(number)];
        // Has to skip the same widgets as Stack, or the share would not match the room they really
        // take.
        if ((box.flags & WidgetFlag::Hidden) || !InColumn(box.flags, columnBit))
            continue;
        if (Stretches(box.flags))
            ++stretching;
        else
            fixed += box.height + kGap;
    }
    std::optional<int> share;
    if (stretching > 0)
        share = std::max(0, (m_clientHeight - kGap * stretching - fixed) / stretching);
    Stack(column, columnBit, share);
}

void CWidgetColumns::Restack(DWORD columnBit)
{
    const std::vector<int>& column = columnBit == WidgetFlag::Left ? m_left : m_right;
    if (m_frameFlags & ResizeChilds)
        Distribute(column, columnBit);
    else if (!column.empty())
        Stack(column, columnBit, std::nullopt);
}

void CWidgetColumns::PlaceHorizontally()
{
    for (const int number : m_left) {
        SWidgetBox& box = m_boxes[static_cast<std::size_t>(number)];
        // Wide widgets are in m_right as well and get their width in the second loop. The x of
        // left widgets doesn't depend on the client width, so it stays.
        if (!(box.flags & WidgetFlag::Wide))
            box.width = m_columnWidth;
    }
    for (const int number : m_right) {
        SWidgetBox& box = m_boxes[static_cast<std::size_t>(number)];
        // A side bar holds every widget of the right column at its own width, a wide one too:
        // a wide widget spans the columns only where there are two.
        if (HasSideBar()) {
            box.x = m_rightX;
            box.width = m_sideBarWidth;
        } else if (box.flags & WidgetFlag::Wide) {
            box.x = kGap;
            // Reaches from kGap to the right edge of the right column.
            box.width = m_rightX + m_columnWidth - kGap;
        } else {
            box.x = m_rightX;
            box.width = m_columnWidth;
        }
    }
}

void CWidgetColumns::LayOutCreated()
{
    // Stretched heights depend on the client height, so such frames are stacked by Resize.
    if (m_frameFlags & ResizeChilds)
        return;
    Restack(WidgetFlag::Left);
    Restack(WidgetFlag::Right);
}

void CWidgetColumns::Resize(int width, int height)
{
    // Comes first because both layout directions below use the new size. Without ResizeChilds,
    // only x and width change.
    SetClientSize(width, height);
    if (m_frameFlags & ResizeChilds) {
        Distribute(m_left, WidgetFlag::Left);
        Distribute(m_right, WidgetFlag::Right);
    }
    PlaceHorizontally();
}

void CWidgetColumns::RelayoutWidget(int widget)
{
    // The flags come from the stored box, so a change has to be stored there before this call. An
    // unknown index throws std::out_of_range.
    const DWORD flags = m_boxes.at(static_cast<std::size_t>(widget)).flags;
    // A wide widget pushes down what follows it in both columns, so both are restacked.
    if (flags & WidgetFlag::Wide) {
        Restack(WidgetFlag::Left);
        Restack(WidgetFlag::Right);
    } else {
        Restack((flags & WidgetFlag::Left) ? WidgetFlag::Left : WidgetFlag::Right);
    }
    PlaceHorizontally();
}

void CWidgetColumns::SetSideBarCollapsed(bool collapsed, int widget)
{
    m_sideBarWidth = collapsed ? kCollapsedSideBarWidth : kSideBarWidth;
    // Needed before m_rightX is read below, as the bar's new width moves the right edge of the
    // left column.
    ComputeGeometry();
    SWidgetBox& box = m_boxes.at(static_cast<std::size_t>(widget));
    box.x = (box.flags & WidgetFlag::Left) ? kGap : ((box.flags & WidgetFlag::Right) ? m_rightX : 0);
    box.y = kGap;
    box.width = m_sideBarWidth;
    box.height = m_clientHeight - 2 * kGap;
    // Fits the other widgets to the new widths; their vertical positions are left alone.
    PlaceHorizontally();
}
