/*
 * Turns a saved window position into a rectangle that can be seen on the present monitors, and
 * back into text. The numbers are parsed over defaults and put in order, then the nearest work
 * area decides whether the rectangle is kept, centred or replaced. Areas and distances are
 * computed in 64 bits.
 */
#include "application/FramePlacement.h"

#include <algorithm>
#include <cwchar>
#include <limits>

namespace {

long long Area(const RECT& rect)
{
    // Rectangles that do not meet give an inverted intersection; without this test two negative
    // sides would multiply to a positive area.
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return 0;
    return static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
}

RECT Intersection(const RECT& a, const RECT& b)
{
    RECT both;
    both.left = std::max(a.left, b.left);
    both.top = std::max(a.top, b.top);
    both.right = std::min(a.right, b.right);
    both.bottom = std::min(a.bottom, b.bottom);
    return both;
}

long long Distance(const RECT& a, const RECT& b)
{
    // At most one of the two gaps is positive, and 0 stands for overlap on this axis. If a ends at
    // 100 and b starts at 130, dx is 30. The result stays squared, which is enough for comparing.
    const long long dx = std::max({0L, static_cast<long>(b.left) - a.right, static_cast<long>(a.left) - b.right});
    const long long dy = std::max({0L, static_cast<long>(b.top) - a.bottom, static_cast<long>(a.top) - b.bottom});
    return dx * dx + dy * dy;
}

// sscanf's "%d %d %d %d %d": the numbers up to the first that cannot be read.
void ParseNumbers(const CString& text, LONG* numbers, int count)
{
    const wchar_t* position = text.GetString();
    for (int i = 0; i < count; ++i) {
        wchar_t* end = nullptr;
        const long value = std::wcstol(position, &end, 10);
        // No number could be read: this entry and those after it keep the caller's defaults.
        if (end == position)
            return;
        // Bounds the values so that widths and heights, at most 2000000, fit a LONG.
        numbers[i] = static_cast<LONG>(std::clamp(value, -1000000L, 1000000L));
        position = end;
    }
}

}  // namespace

RECT CFramePlacement::NearestWorkArea(const RECT& rect, std::span<const RECT> workAreas)
{
    if (workAreas.empty())
        return RECT{0, 0, 1024, 768};
    const RECT* best = &workAreas.front();
    long long bestOverlap = -1;
    for (const RECT& area : workAreas) {
        const long long overlap = Area(Intersection(rect, area));
        // Strictly greater, so the first of several equal overlaps wins.
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &area;
        }
    }
    if (bestOverlap > 0)
        return *best;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const RECT& area : workAreas) {
        const long long distance = Distance(rect, area);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &area;
        }
    }
    return *best;
}

SFramePlacement CFramePlacement::FromProfileText(const CString& text, std::span<const RECT> workAreas)
{
    // Missing numbers count as an empty rectangle and a maximised window, so an empty text ends in
    // the small-size branch below.
    LONG numbers[5] = {0, 0, 0, 0, ShowMaximized};
    ParseNumbers(text, numbers, 5);
    RECT rect{numbers[0], numbers[1], numbers[2], numbers[3]};
    if (rect.right < rect.left)
        std::swap(rect.left, rect.right);
    if (rect.bottom < rect.top)
        std::swap(rect.top, rect.bottom);

    const RECT area = NearestWorkArea(rect, workAreas);
    SFramePlacement placement;
    placement.maximized = numbers[4] == ShowMaximized;
    const LONG width = rect.right - rect.left;
    const LONG height = rect.bottom - rect.top;
    if (width < 200 || height < 200) {
        // For a work area of 0 0 1920 1040 this gives 20 20 1900 1020. The window opens maximised
        // whatever state was saved.
        placement.rect = RECT{area.left + 20, area.top + 20, area.right - 20, area.bottom - 20};
        placement.maximized = true;
        return placement;
    }
    const long long visible = Area(Intersection(rect, area));
    // A 1000 by 800 window has 800000 pixels: with 300000 of them visible it is centred, with
    // exactly 400000 it stays where it is.
    if (visible == 0 || static_cast<double>(Area(rect)) * 0.5 > static_cast<double>(visible)) {
        // A width of 1000 in an area from 0 to 1920 gives left 460. A window larger than the area
        // sticks out on both sides, as its size is kept.
        const LONG left = area.left + ((area.right - area.left) - width) / 2;
        const LONG top = area.top + ((area.bottom - area.top) - height) / 2;
        rect = RECT{left, top, left + width, top + height};
    }
    placement.rect = rect;
    return placement;
}

CString CFramePlacement::ToProfileText(const RECT& normalRect, int showState)
{
    CString text;
    // The casts match "%d", which needs int whatever type LONG has.
    text.Format(L"%d %d %d %d %d", static_cast<int>(normalRect.left), static_cast<int>(normalRect.top),
        static_cast<int>(normalRect.right), static_cast<int>(normalRect.bottom), showState & 3);
    return text;
}
