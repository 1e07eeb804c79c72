#pragma once

// The row of travel-type radios at the top of a search bar: which radio each label belongs to,
// which radios the session's feature words show, and the colour a label takes from its radio.
// Headless, so the rules are tested without a bar.

#include <array>

#include "platform/WinTypes.h"

struct STravelTypeRowEntry
{
    int radioId;
    int labelId;
    DWORD showIfAny0;  // shown only when feature word 0 has any of these bits (0: no condition)
    DWORD showIfAny1;  // the same for feature word 1
    DWORD hideIfAll0;  // hidden when feature word 0 has all of these bits (0: no condition)
    DWORD hideIfAll1;  // the same for feature word 1
};

class CTravelTypeRow
{
public:
    // The six radios the layout places side by side, in their order on the bar.
    static const std::array<STravelTypeRowEntry, 6>& Entries();

    // Whether a row is shown for the session's feature words. With both hide masks the row goes
    // only when both hold; with one, when that one holds.
    static bool IsShown(const STravelTypeRowEntry& entry, DWORD features0, DWORD features1);

    // The radio a label stands for (travel-type labels of both bars); 0 for any other control.
    static int RadioOfLabel(int labelId);
    // The label of a radio; 0 when it has none.
    static int LabelOfRadio(int radioId);

    // Label text colours: a checked radio's label is dark blue, the others light blue.
    static constexpr COLORREF CheckedLabelColour = RGB(0, 0, 153);
    static constexpr COLORREF UncheckedLabelColour = RGB(90, 138, 202);
    // The bars' background.
    static constexpr COLORREF BarBackground = RGB(229, 232, 239);
};
