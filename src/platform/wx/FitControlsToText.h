#pragma once

// The wx side of ControlRowFit.h: controls placed at fixed rectangles take the room their text
// needs in the current language and font (their best size) and push their right-hand
// neighbours along, and no control is given less height than the toolkit's least (GTK warns of
// such an allocation and draws the control cut).

#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

// The size `control` needs for its text: its best size for labels, check boxes, radio buttons,
// buttons with a caption and choices; 0 for a width or height the text does not decide (edits,
// spin buttons, pictures).
wxSize TextNeedOf(wxWindow* control);

// Fits the shown controls of `controls` (siblings) to their text: see FitPlacesToText. Hidden
// controls keep their place, so that alternatives sharing a place do not push each other.
// Every fitting starts from the places the controls had before any fitting moved them (or
// where other code put them since), so room a control took comes back when it is hidden.
// With a `rightLimit` (the width of the window they stand in), rows that would pass it are
// made to fit (FitRowsWithin); the result is how much lower the lowest row stands for it.
int FitControlsToText(const std::vector<wxWindow*>& controls, int rightLimit = 0);
