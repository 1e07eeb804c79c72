#pragma once

// A monitor layout given in advance: the fallback without a display, and the layout tests set
// up (monitors at negative coordinates, a smaller second monitor, a monitor that goes away).

#include <vector>

#include "shell/MonitorLayout.h"

class CFixedMonitorLayout : public IMonitorLayout
{
public:
    // `monitors` must not be empty; the main window starts on the first.
    explicit CFixedMonitorLayout(std::vector<SMonitor> monitors);

    std::vector<SMonitor> Monitors() const override { return m_monitors; }
    SMonitor MainWindowMonitor() const override;

    void SetMonitors(std::vector<SMonitor> monitors);
    // The main window's monitor is the one nearest to this rectangle.
    void SetMainWindowRect(const RECT& rect) { m_mainWindow = rect; }

private:
    std::vector<SMonitor> m_monitors;
    RECT m_mainWindow;
};
