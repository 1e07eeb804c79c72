// Placeholder bodies until the hotels grid's menu, painting and balloons are in; replaced by
// their own files.
#include <wx/menu.h>

#include "grids/ui/HotelGridBalloons.h"
#include "grids/ui/HotelGridMenu.h"
#include "grids/ui/HotelGridPainter.h"

CHotelGridMenu::CHotelGridMenu(CStdGrid& grid)
    : m_grid(grid)
{ }
CHotelGridMenu::~CHotelGridMenu() = default;
// Ignores its arguments and returns null, so a caller has to test the pointer before using the
// menu.
std::unique_ptr<wxMenu> CHotelGridMenu::CreateMenu(int, int)
{
    return nullptr;
}
// Neither a command nor a request to show the menu has an effect here.
void CHotelGridMenu::RunCommand(int, int, int) { }
void CHotelGridMenu::ShowAt(int, int, const wxPoint&) { }

CHotelGridPainter::CHotelGridPainter(CStdGrid& grid)
    : m_grid(grid)
{ }
CHotelGridPainter::~CHotelGridPainter() = default;
void CHotelGridPainter::DrawCell(wxDC&, int, int, const wxRect&) { }
void CHotelGridPainter::QueryCellStyle(int, int, SGridCell&) const { }
void CHotelGridPainter::ClearCache() { }

CHotelGridBalloons::CHotelGridBalloons(CStdGrid& grid)
    : m_grid(grid)
{ }
CHotelGridBalloons::~CHotelGridBalloons() = default;
void CHotelGridBalloons::OnMouseOverCell(int, int, const wxPoint&) { }
// Returns false for each timer id and leaves the timer alone.
bool CHotelGridBalloons::OnTimer(UINT_PTR)
{
    return false;
}
// Enable and HideAll record nothing, so switching balloons on or off changes no later call.
void CHotelGridBalloons::Enable(bool) { }
void CHotelGridBalloons::HideAll() { }
