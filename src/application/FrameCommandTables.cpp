/*
 * Maps port numbers and filter modes to control and menu ids through constant tables searched from
 * the front, with a fixed result for keys that are not listed.
 */
#include "application/FrameCommandTables.h"

#include <utility>

namespace {

constexpr std::pair<int, int> kSwitchedBarRadios[] = {{650, 1008}, {651, 1033}, {652, 2032}, {653, 2033}, {654, 2030},
    {655, 2034}, {657, 2036}, {658, 2037}, {666, 2035}};
// Differs from the table above: 657 and 658 are absent, and 777 is added, which gives 2036 as 657
// does there.
constexpr std::pair<int, int> kCustomerSearchRadios[] = {
    {650, 1008}, {651, 1033}, {652, 2032}, {653, 2033}, {654, 2030}, {655, 2034}, {666, 2035}, {777, 2036}};
constexpr std::pair<int, int> kBookedOutMenus[] = {{0, 32804}, {1, 32795}, {2, 32803}, {3, 32805}};

template <std::size_t N> int Lookup(const std::pair<int, int> (&table)[N], int key, int none)
{
    for (const auto& [from, to] : table) {
        if (from == key)
            return to;
    }
    return none;
}

}  // namespace

int CFrameCommandTables::RadioForSwitchedBar(int port)
{
    return Lookup(kSwitchedBarRadios, port, 0);
}

int CFrameCommandTables::RadioForCustomerSearch(int port)
{
    return Lookup(kCustomerSearchRadios, port, 0);
}

int CFrameCommandTables::BookedOutMenuId(int mode)
{
    return Lookup(kBookedOutMenus, mode, 0);
}

int CFrameCommandTables::BookedOutModeOfMenu(int menuId)
{
    // Searches the same table backwards. A miss gives -1, because 0 is itself a mode (menu item
    // 32804).
    for (const auto& [mode, menu] : kBookedOutMenus) {
        if (menu == menuId)
            return mode;
    }
    return -1;
}
