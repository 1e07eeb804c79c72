#pragma once

// The colours of the flat column header: its background, its line colour, and the lighter line
// beside each column edge that gives the edge its relief.

#include "platform/WinTypes.h"

class CStyledHeaderStyle
{
public:
    // Behind each column's text.
    static constexpr COLORREF TextBackground = 0xF9E7DD;

    CStyledHeaderStyle(COLORREF background, COLORREF line);

    COLORREF Background() const { return m_background; }
    COLORREF Line() const { return m_line; }
    COLORREF Light() const { return m_light; }

    // Each of red, green and blue times 1.2, truncated and capped at 255.
    static COLORREF LightPenColour(COLORREF line);

private:
    COLORREF m_background;
    COLORREF m_line;
    COLORREF m_light;
};
