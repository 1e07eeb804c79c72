#pragma once

// The desktop's monitors as wx reports them (wxDisplay); velmain installs it at start-up with
// SetMonitorLayout. The main window is the application's top window.

#include "shell/MonitorLayout.h"

class CWxMonitorLayout : public IMonitorLayout
{
public:
    std::vector<SMonitor> Monitors() const override;
    SMonitor MainWindowMonitor() const override;
};
