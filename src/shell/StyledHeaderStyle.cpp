/*
 * Holds the header's colours and derives the relief colour from the line colour once, at
 * construction.
 */
#include "shell/StyledHeaderStyle.h"

#include <algorithm>

namespace {

// A channel of 200 becomes 240; 220 would become 264 and is capped at 255.
int Lighter(int channel)
{
    // 1.2 in integer steps: the truncation of channel * 1.2.
    return std::min(255, channel * 6 / 5);
}

}  // namespace

CStyledHeaderStyle::CStyledHeaderStyle(COLORREF background, COLORREF line)
    : m_background(background)
    , m_line(line)
    , m_light(LightPenColour(line))
{ }

COLORREF CStyledHeaderStyle::LightPenColour(COLORREF line)
{
    return RGB(Lighter(GetRValue(line)), Lighter(GetGValue(line)), Lighter(GetBValue(line)));
}
