#pragma once

// The three balloons of the hotels grid (rating, tags, comments), each shown after the mouse has
// rested on its cell for a second.

#include <wx/gdicmn.h>

#include "platform/WinTypes.h"

class CStdGrid;

class CHotelGridBalloons
{
public:
    // The grid timers the balloons use; the grid hands WM_TIMER of these ids to OnTimer.
    static constexpr UINT_PTR kFirstTimer = 20;
    static constexpr UINT_PTR kLastTimer = 22;

    explicit CHotelGridBalloons(CStdGrid& grid);
    ~CHotelGridBalloons();

    void OnMouseOverCell(int row, int col, const wxPoint& point);
    // True when `id` was a balloon timer.
    bool OnTimer(UINT_PTR id);
    // Whether balloons show at all (the search bar turns them off while its popups are open).
    void Enable(bool show);
    void HideAll();

private:
    CStdGrid& m_grid;
};
