#pragma once

// The holiday-home attributes: one 32-bit word. Bits 0 to 12 and 25 are check boxes of the
// holiday-home attribute dialog; bits 13 to 18 and 19 to 24 hold the choice of its two
// distance combos (item n, 1 to 6, sets the range's first bit + n - 1; item 0 "beliebig" none).

#include <span>

#include "platform/WinTypes.h"
#include "search/HotelAttributeTable.h"
#include "common/AppStrings.h"

struct SObjektAttribute
{
    int bit;
    int controlId;
    UINT labelId;  // in the string tables
};

std::span<const SObjektAttribute> ObjektAttributes();
const SObjektAttribute* FindObjektAttributeByControl(int controlId);
// The three headings (ids 2117 to 2119).
std::span<const SDialogHeading> ObjektAttributeHeadings();

// The two distance combos.
struct SObjektDistanceCombo
{
    int controlId;  // 2062 sea or lake, 2063 ski lift
    int firstBit;   // 13 or 19
    UINT labelId;   // in the string tables
};
std::span<const SObjektDistanceCombo> ObjektDistanceCombos();
const SObjektDistanceCombo* FindObjektDistanceCombo(int controlId);
inline constexpr int kObjektDistanceItems = 7;
// The items of both combos: "beliebig", "direkt", "bis 200m" ... "bis 5000m", from the string
// table of `language`.
CString ObjektDistanceItemText(int item, AppLanguage language);

// The item a combo shows for the word: that of the lowest set bit of its range, 0 when none.
int ObjektDistanceItem(DWORD word, const SObjektDistanceCombo& combo);
// The word with the combo's range set to `item` (0 clears the range).
DWORD WithObjektDistance(DWORD word, const SObjektDistanceCombo& combo, int item);

// The number of chosen attributes: the set bits among bits 0 to 29.
int CountObjektAttributes(DWORD word);
