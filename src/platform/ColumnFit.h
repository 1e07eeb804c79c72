#pragma once

// How the columns of a grid or list share its width. A column's asked width (its share of the
// width, or the user's drag) is only a wish: no column is narrower than its header, a column of
// codes and numbers is no wider than its header and its values need, and what the width leaves
// over goes to the text columns (names, places), which are the ones a cut hurts.

#include <vector>

struct SColumnFit
{
    int asked = 0;      // the width the layout asks for
    int least = 0;      // the header's text: never narrower
    int need = 0;       // header and values: a code column never wider (0: as asked), a text
                        // column first given this much when the room holds it
    bool text = false;  // takes the width left over
    bool shown = true;  // a hidden column keeps width 0
    bool user = false;  // `asked` is the agent's own (a drag, a stored share): a code column keeps
                        // it within least..need; otherwise a code column gets all it needs
};

// The width of each column for a client width. Code columns get what their values need (a
// column the agent sized: its asked width within least..need); text columns share the rest in
// proportion to their asked widths, each at least its least (and first its need, when the rest
// holds the needs of all text columns). When that does not fit, the text columns and then the
// code columns the agent sized give up width down to their least; beyond that the grid
// scrolls. A grid without a text column keeps the asked widths, each at least its least and,
// unless the agent sized it, its need.
std::vector<int> FitColumnWidths(const std::vector<SColumnFit>& columns, int clientWidth);

// The narrowest client width at which the columns need no sideways scroll: every text column
// and every column the agent sized at its least, every other code column as wide as its values
// need. A column without values (pictures) keeps its asked width, which is taken as a share of
// `clientWidth`, the width it was asked for: it shrinks with the window.
int ScrollFreeWidth(const std::vector<SColumnFit>& columns, int clientWidth);
