/*
 * Works out where a balloon's window goes and the shapes of its body and pointer. Place picks the
 * side and corner of the pointer, and the margins, rectangles and triangles follow from that
 * choice and the size. The painted outline is stored only by Place, so a new size needs another
 * Place.
 */
#include "shell/BalloonGeometry.h"

void CBalloonGeometry::SetSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CBalloonGeometry::ApplyDefaultLayout(SIZE contentSize)
{
    // The initial 234 x 123 marks a balloon not yet laid out; another size ends the method here.
    if (m_width != InitialWidth || m_height != InitialHeight)
        return;
    m_width = contentSize.cx;
    m_height = contentSize.cy;
    m_margins = {Border, Border, Border, Border + PointerHeight};
}

POINT CBalloonGeometry::Place(POINT point, const RECT& workArea)
{
    POINT topLeft;
    // The window is 36 pixels taller than the client area. With height 100 and a work area from 0,
    // a point at 137 fits the balloon above, one at 136 does not.
    const bool above = m_height + workArea.top + 2 * PointerHeight < point.y;
    if (above) {
        m_margins = {Border, Border, Border, Border + PointerHeight};
        m_pointerFlags = PointerLowerLeft | PointerLowerRight;
        topLeft.y = point.y - m_height - 2 * PointerHeight;
    } else {
        m_margins = {Border, Border + PointerHeight, Border, Border};
        m_pointerFlags = PointerTopLeft | PointerTopRight;
        topLeft.y = point.y;
    }
    if (point.x + m_width >= workArea.right) {
        // Leaves one of the two flags set above; the switches below compare with single flags.
        m_pointerFlags &= PointerLowerRight | PointerTopRight;
        topLeft.x = point.x - m_width;
    } else {
        m_pointerFlags &= PointerLowerLeft | PointerTopLeft;
        topLeft.x = point.x - PointerHeight;
    }
    UpdateOutline();
    return topLeft;
}

RECT CBalloonGeometry::BodyRect() const
{
    // A pointer on top pushes the body down: size 200 x 100 gives {0, 18, 219, 137}.
    const int top = PointerOnTop() ? PointerHeight : 0;
    return {0, top, m_width + 19, m_height + top + 19};
}

RECT CBalloonGeometry::FrameRect() const
{
    const int top = PointerOnTop() ? PointerHeight : 0;
    return {0, top, m_width + 18, m_height + top + 18};
}

std::array<POINT, 3> CBalloonGeometry::PointerRegion() const
{
    const LONG w = m_width;
    const LONG h = m_height;
    switch (m_pointerFlags) {
    case PointerLowerRight:
        return {{{w, h + 18}, {w, h + 36}, {w - 18, h + 18}}};
    case PointerTopLeft:
        return {{{37, 19}, {18, -1}, {18, 19}}};
    case PointerTopRight:
        return {{{w - 18, 18}, {w + 1, -1}, {w + 1, 18}}};
    default:
        return {{{36, h + 18}, {18, h + 36}, {18, h + 18}}};
    }
}

void CBalloonGeometry::UpdateOutline()
{
    const LONG w = m_width;
    const LONG h = m_height;
    switch (m_pointerFlags) {
    case PointerLowerRight:
        m_outline = {{{w - 1, h + 17}, {w - 1, h + 35}, {w - 19, h + 17}}};
        break;
    case PointerTopLeft:
        m_outline = {{{36, 18}, {18, 0}, {18, 18}}};
        break;
    case PointerTopRight:
        m_outline = {{{w - 18, 18}, {w, 0}, {w, 18}}};
        break;
    default:
        m_outline = {{{36, h + 17}, {18, h + 35}, {18, h + 17}}};
        break;
    }
}
