#pragma once

// Where the sash of a splitter with two panes side by side goes so that each pane keeps the room
// its content needs (the result grids: their codes, dates and prices without a sideways scroll).
// The position the agent chose, or the stored one, is a wish: it stands as far as both panes
// still get what they need; a window too small for both shares its room in proportion to the
// needs, so neither pane is squeezed to nothing while the other keeps its whole need. Beyond its
// need a pane may want more (its caption and buttons whole): wants count when both fit.

struct SSashFit
{
    int wanted = 0;      // the first pane's width asked for (the agent's drag, stored or default)
    int room = 0;        // the width both panes share (the window's width without the sash)
    int firstNeed = 0;   // what the first pane's content needs
    int secondNeed = 0;  // what the second pane's content needs
    int firstWant = 0;   // what the first pane would like besides (0: only its need)
    int secondWant = 0;  // what the second pane would like besides
    int minimum = 0;     // no pane is ever narrower (the splitter's own minimum pane size)
};

// The first pane's width for the fit.
int FitFirstPaneWidth(const SSashFit& fit);
