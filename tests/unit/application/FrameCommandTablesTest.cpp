/*
 * Pins the fixed tables that turn a port into the radio button to click and a booked-out mode into
 * its menu item and back. Ports go through two separate lookups, checked side by side, and 0 is
 * the answer where a table has no button.
 */
#include "application/FrameCommandTables.h"

#include <gtest/gtest.h>

namespace {

struct RadioCase
{
    int port;
    int switchedBar;
    int customerSearch;
};

TEST(FrameCommandTables, PortsClickTheirTravelTypeRadio)
{
    // The two tables differ for cruises, family trips and city trips.
    const RadioCase cases[] = {
        {650, 1008, 1008},
        {651, 1033, 1033},
        {652, 2032, 2032},
        {653, 2033, 2033},
        {654, 2030, 2030},
        {655, 2034, 2034},
        {656, 0, 0},
        {657, 2036, 0},
        {658, 2037, 0},
        {659, 0, 0},
        {665, 0, 0},
        {666, 2035, 2035},
        {777, 0, 2036},
    };
    for (const RadioCase& test : cases) {
        SCOPED_TRACE(test.port);
        EXPECT_EQ(CFrameCommandTables::RadioForSwitchedBar(test.port), test.switchedBar);
        EXPECT_EQ(CFrameCommandTables::RadioForCustomerSearch(test.port), test.customerSearch);
    }
}

TEST(FrameCommandTables, BookedOutModesAndMenuItemsMapBothWays)
{
    // The index is the mode. The ids do not rise with it: mode 0 is 32804 and mode 1 is 32795.
    const int menus[] = {32804, 32795, 32803, 32805};
    for (int mode = 0; mode < 4; ++mode) {
        EXPECT_EQ(CFrameCommandTables::BookedOutMenuId(mode), menus[mode]);
        EXPECT_EQ(CFrameCommandTables::BookedOutModeOfMenu(menus[mode]), mode);
    }
    // An unknown mode gives 0, but an unknown menu item gives -1, because 0 is a valid mode.
    EXPECT_EQ(CFrameCommandTables::BookedOutMenuId(4), 0);
    EXPECT_EQ(CFrameCommandTables::BookedOutModeOfMenu(32806), -1);
}

}  // namespace
