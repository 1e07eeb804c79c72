/*
 * Picks the monitor for a window placement from the installed layout. The two nearest-monitor
 * searches take a fresh list from Monitors(), measure it with the rectangle helpers here and fall
 * back to MainWindowMonitor() if that list is empty. GetMonitorLayout and SetMonitorLayout share
 * one plain global pointer, so a layout has to stay alive for as long as it is installed.
 */
#include "shell/MonitorLayout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "shell/FixedMonitorLayout.h"

namespace {

IMonitorLayout* g_layout = nullptr;

// Squared distance from the rectangle to the point; 0 inside.
std::int64_t DistanceSquared(const RECT& rect, POINT point)
{
    // The right edge lies outside, so a point at x = 1280 beside a rectangle from 0 to 1280 is 1
    // away, not 0.
    const std::int64_t dx = point.x < rect.left ? rect.left - point.x
        : point.x >= rect.right                 ? point.x - rect.right + 1
                                                : 0;
    const std::int64_t dy = point.y < rect.top ? rect.top - point.y
        : point.y >= rect.bottom               ? point.y - rect.bottom + 1
                                               : 0;
    return dx * dx + dy * dy;
}

// Squared gap between two rectangles that do not overlap.
std::int64_t GapSquared(const RECT& a, const RECT& b)
{
    // Widening one operand to 64 bits first keeps the subtraction from overflowing; edges that
    // touch give a gap of 0.
    const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
    const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
    return dx * dx + dy * dy;
}

std::int64_t Area(const RECT& rect)
{
    return IsRectEmpty(rect) ? 0 : std::int64_t{rect.right - rect.left} * (rect.bottom - rect.top);
}

}  // namespace

SMonitor IMonitorLayout::NearestToPoint(POINT point) const
{
    const std::vector<SMonitor> monitors = Monitors();
    // min_element keeps the first of equal distances, so the list order decides ties.
    const auto nearest =
        std::min_element(monitors.begin(), monitors.end(), [point](const SMonitor& a, const SMonitor& b) {
            return DistanceSquared(a.area, point) < DistanceSquared(b.area, point);
        });
    return nearest != monitors.end() ? *nearest : MainWindowMonitor();
}

SMonitor IMonitorLayout::NearestToRect(const RECT& rect) const
{
    const std::vector<SMonitor> monitors = Monitors();
    const SMonitor* best = nullptr;
    std::int64_t bestOverlap = 0;
    for (const SMonitor& monitor : monitors) {
        const std::int64_t overlap = Area(IntersectRects(monitor.area, rect));
        // Strictly greater: a monitor without overlap is never chosen here, and the first one wins
        // a tie.
        if (overlap > bestOverlap) {
            best = &monitor;
            bestOverlap = overlap;
        }
    }
    if (best != nullptr)
        return *best;
    // Reached when nothing overlaps, which includes an empty rectangle, as its common area with
    // each monitor is 0.
    std::int64_t bestGap = std::numeric_limits<std::int64_t>::max();
    for (const SMonitor& monitor : monitors) {
        const std::int64_t gap = GapSquared(monitor.area, rect);
        if (gap < bestGap) {
            best = &monitor;
            bestGap = gap;
        }
    }
    return best != nullptr ? *best : MainWindowMonitor();
}

IMonitorLayout& GetMonitorLayout()
{
    static CFixedMonitorLayout fallback(std::vector<SMonitor>{{{0, 0, 1280, 1024}, {0, 0, 1280, 1024}}});
    return g_layout != nullptr ? *g_layout : fallback;
}

IMonitorLayout* SetMonitorLayout(IMonitorLayout* layout)
{
    // Handing back the previous pointer lets a caller reinstall it later.
    return std::exchange(g_layout, layout);
}

bool IsRectEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

RECT IntersectRects(const RECT& a, const RECT& b)
{
    RECT common{
        std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Disjoint inputs give reversed edges, such as left 200 and right 100; they become an all-zero
    // RECT.
    return IsRectEmpty(common) ? RECT{} : common;
}

bool RectContains(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

void NormalizeRect(RECT& rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
}
