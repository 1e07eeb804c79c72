#pragma once

// The monitors of the desktop as window placement needs them: each monitor's whole area and its
// work area (the area without panels and docks), the monitor nearest to a point or rectangle, and
// the monitor of the program's main window.
//
// The program installs the desktop's layout at start-up (SetMonitorLayout); code without a
// display, and tests, get a fixed layout instead (CFixedMonitorLayout).

#include <vector>

#include "platform/WinTypes.h"

struct SMonitor
{
    RECT area;
    RECT workArea;
};

class IMonitorLayout
{
public:
    virtual ~IMonitorLayout() = default;

    // Every attached monitor; never empty.
    virtual std::vector<SMonitor> Monitors() const = 0;
    // The monitor the main window is on (the first monitor when there is no main window).
    virtual SMonitor MainWindowMonitor() const = 0;

    // The monitor that contains the point, else the one closest to it.
    SMonitor NearestToPoint(POINT point) const;
    // The monitor that shares the largest area with the rectangle, else the one closest to it.
    SMonitor NearestToRect(const RECT& rect) const;
};

// The installed layout, or a single 1280 x 1024 monitor when none is installed.
IMonitorLayout& GetMonitorLayout();
// Installs `layout` (not owned; nullptr goes back to the fallback) and returns the one before.
IMonitorLayout* SetMonitorLayout(IMonitorLayout* layout);

// Rectangle arithmetic of the placements (right and bottom lie outside the rectangle).
bool IsRectEmpty(const RECT& rect);
// The common part of two rectangles; an empty RECT when they do not overlap.
RECT IntersectRects(const RECT& a, const RECT& b);
bool RectContains(const RECT& rect, POINT point);
// Swaps left/right and top/bottom where they are reversed.
void NormalizeRect(RECT& rect);
