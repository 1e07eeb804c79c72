#pragma once

// Small tables of the main frame's commands: the travel-type radio button a search bar is
// clicked on for a port, and the menu items of the booked-out filter.

class CFrameCommandTables
{
public:
    // The radio button clicked after the bar was switched for a port; 0: no click.
    static int RadioForSwitchedBar(int port);
    // The radio button clicked when a search opens in a named customer tab; 0: no click.
    static int RadioForCustomerSearch(int port);
    // Booked-out filter mode (0 vacant only, 1 all, 2 with booked-out flights, 3 with booked-out
    // hotels) to its menu item and back; 0 / -1 for values outside the table.
    static int BookedOutMenuId(int mode);
    static int BookedOutModeOfMenu(int menuId);
};
