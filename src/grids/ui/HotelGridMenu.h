#pragma once

// The context menu of the hotels grid and what its commands do: hotel information pages, the
// world map, ServiceCenter marks, the image clip, colour groups, tags and copies.

#include <memory>

#include <wx/gdicmn.h>

class CStdGrid;
class wxMenu;

class CHotelGridMenu
{
public:
    explicit CHotelGridMenu(CStdGrid& grid);
    ~CHotelGridMenu();

    // The menu for a right click on (row, col); null when none shows.
    std::unique_ptr<wxMenu> CreateMenu(int row, int col);
    // Runs a command of that menu for (row, col).
    void RunCommand(int command, int row, int col);
    // Shows the menu at `point` (grid client coordinates) and runs the chosen command.
    void ShowAt(int row, int col, const wxPoint& point);

private:
    CStdGrid& m_grid;
};
