/*
 * Turns what wxDisplay reports into SMonitor values, each with the full and the usable area, and
 * falls back to the default display when none is found.
 */
#include "shell/ui/WxMonitorLayout.h"

#include <wx/app.h>
#include <wx/display.h>

namespace {

RECT ToRect(const wxRect& rect)
{
    // A monitor at x 1920 that is 1280 wide gets right = 3200, one past its last column.
    return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
}

SMonitor MonitorOf(const wxDisplay& display)
{
    return {ToRect(display.GetGeometry()), ToRect(display.GetClientArea())};
}

}  // namespace

std::vector<SMonitor> CWxMonitorLayout::Monitors() const
{
    std::vector<SMonitor> monitors;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i)
        monitors.push_back(MonitorOf(wxDisplay(i)));
    if (monitors.empty())
        monitors.push_back(MonitorOf(wxDisplay()));
    return monitors;
}

SMonitor CWxMonitorLayout::MainWindowMonitor() const
{
    const wxWindow* mainWindow = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    const int index = mainWindow != nullptr ? wxDisplay::GetFromWindow(mainWindow) : wxNOT_FOUND;
    return index != wxNOT_FOUND ? MonitorOf(wxDisplay(static_cast<unsigned int>(index))) : MonitorOf(wxDisplay());
}
