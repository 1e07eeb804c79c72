#pragma once

// Tab and Shift+Tab over the regions of a window (the main window: its search bar and its
// result grids, one after the other), in a ring. Inside a region the focus goes from control to
// control in the tab order (TabOrder.h); from the last control of a region (its first going
// backward), and from a region that is a single control (a grid, a list), it goes to the next
// region that takes the keyboard (the previous one going backward), at its first control (its
// last). Regions that are hidden or disabled are passed over.
//
// The owner asks the ring for the regions as they are at each key: which bar and which grids
// show changes with the workspace and the travel type.

#include <functional>
#include <vector>

class wxWindow;

class CFocusRing
{
public:
    using RegionSource = std::function<std::vector<wxWindow*>()>;

    explicit CFocusRing(RegionSource regions);

    // Moves the focus one step from `focus`; false when `focus` lies in no region, so that the
    // key goes on to the window's own handling.
    bool Step(wxWindow* focus, bool forward) const;
    // Moves the focus to the first control of the next region that takes the keyboard (the
    // previous one going backward), whatever control of its region has it now: the pane keys.
    // A control beside a region (the buttons over a grid) counts as in that region. From outside
    // every region the first region that takes the keyboard gets it. False when none does.
    bool Jump(wxWindow* focus, bool forward) const;
    // The window that takes the keyboard first: the first control of the first region that
    // takes it; nullptr when none does.
    wxWindow* Home() const;
    // The region that holds `window` (or is it), -1 none.
    int RegionOf(const wxWindow* window) const;

private:
    RegionSource m_regions;
};
