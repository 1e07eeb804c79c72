#pragma once

// Arithmetic helpers of the search forms and the drawing code.

#include <algorithm>

#include "platform/WinTypes.h"

// Always true: every system this program runs on has the newer window and language services.
bool IsVistaOrLater();

// Adds `amount` to red, green and blue; each channel wraps modulo 256 (no clamping).
COLORREF AddToColorChannels(COLORREF colour, int amount);

// Keeps a nights range usable: swaps a maximum below the minimum, and raises the minimum to
// seven below a maximum that lies further above it. A maximum of 0 means "none". True when
// nothing was changed.
bool NormalizeDurationRange(UINT& minimum, UINT& maximum);

// Places `rect` (any type with left, top, right and bottom) inside `area` without changing its
// size: centred, or pushed inside with its left and top edges kept on the area when it is
// larger. Monitor selection, which needs the display, stays with the window code.
template <class Rect> void PlaceRectInArea(Rect& rect, const Rect& area, bool centre)
{
    const auto width = rect.right - rect.left;
    const auto height = rect.bottom - rect.top;
    if (centre) {
        rect.left = area.left + (area.right - area.left - width) / 2;
        rect.top = area.top + (area.bottom - area.top - height) / 2;
    } else {
        rect.left = std::max(area.left, std::min(area.right - width, rect.left));
        rect.top = std::max(area.top, std::min(area.bottom - height, rect.top));
    }
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}
