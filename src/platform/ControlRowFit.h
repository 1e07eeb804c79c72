#pragma once

// Controls placed from fixed rectangles (a dialog template's, a bar's) made room for what they
// show: each grows to the size its text needs in the current language and font, and the
// controls to its right in its row move along by as much, so nothing is cut and nothing is
// drawn over its neighbour. Gaps of the template stay, and a text keeps at least 4 pixels
// before the control to its right; two controls that overlap (a control already grown by the
// toolkit over its neighbour) are put side by side.

#include <vector>

struct SControlPlace
{
    int x = 0, y = 0, width = 0, height = 0;  // the place now
    int wantedWidth = 0;                      // what its text needs (0: any width will do)
    int wantedHeight = 0;                     // the toolkit's least height (0: any)
    bool keepWithNext = false;                // a label: it goes where the control after it goes
};

// Grows every place to its wanted size (a taller one about its vertical centre) and moves the
// places to its right in its row: two places share a row when the vertical centre of one lies
// within the other's height. A place
// never moves left and never shrinks, so a second call changes nothing.
void FitPlacesToText(std::vector<SControlPlace>& places);

// Keeps fitted places within `rightLimit` (the width of the window they stand in): a row that
// passes it first gives up the room between its places beyond the least a text keeps before its
// neighbour, from its right end leftwards; what still passes the limit goes to a line of its own
// under the row (a label with the control after it), starting at the left edge of all places, and
// the rows below move down by a row's pitch; a row's only place is moved left. Returns how much
// lower the lowest row stands now (0 when everything fitted).
int FitRowsWithin(std::vector<SControlPlace>& places, int rightLimit);
