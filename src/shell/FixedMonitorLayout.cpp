/*
 * Answers monitor queries from a stored list, matching a stored window rectangle to the nearest
 * entry on each call.
 */
#include "shell/FixedMonitorLayout.h"

#include <utility>

CFixedMonitorLayout::CFixedMonitorLayout(std::vector<SMonitor> monitors)
{
    SetMonitors(std::move(monitors));
    // Must follow SetMonitors, which guarantees the entry that front() needs.
    m_mainWindow = m_monitors.front().workArea;
}

void CFixedMonitorLayout::SetMonitors(std::vector<SMonitor> monitors)
{
    if (monitors.empty())
        monitors.push_back({{0, 0, 1280, 1024}, {0, 0, 1280, 1024}});
    m_monitors = std::move(monitors);
}

SMonitor CFixedMonitorLayout::MainWindowMonitor() const
{
    return NearestToRect(m_mainWindow);
}
