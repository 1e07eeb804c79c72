/*
 * Ties the bits of the holiday-home attribute word to dialog controls and label texts through
 * constant tables, and translates the two distance ranges between word bits and combo items. The
 * lookups scan the tables and yield a pointer into them, or null for an unknown control id. No
 * state is kept: a caller passes the word in and takes the changed word back.
 */
#include "search/ObjektAttributeTable.h"

#include <bit>

#include "search/SearchStringIds.h"

namespace {

constexpr SObjektAttribute kObjektAttributes[] = {
    {0, 1055, IDS_OBJEKT_ATTRIBUTE_LABEL_1},
    {1, 1056, IDS_OBJEKT_ATTRIBUTE_LABEL_2},
    {2, 1057, IDS_OBJEKT_ATTRIBUTE_LABEL_3},
    {3, 1058, IDS_OBJEKT_ATTRIBUTE_LABEL_4},
    {4, 1008, IDS_OBJEKT_ATTRIBUTE_LABEL_5},
    {5, 1051, IDS_OBJEKT_ATTRIBUTE_LABEL_6},
    {6, 1049, IDS_OBJEKT_ATTRIBUTE_LABEL_7},
    {7, 1060, IDS_OBJEKT_ATTRIBUTE_LABEL_8},
    {8, 1043, IDS_OBJEKT_ATTRIBUTE_LABEL_9},
    {9, 1052, IDS_OBJEKT_ATTRIBUTE_LABEL_10},
    {10, 1053, IDS_OBJEKT_ATTRIBUTE_LABEL_11},
    {11, 1050, IDS_OBJEKT_ATTRIBUTE_LABEL_12},
    {12, 1033, IDS_OBJEKT_ATTRIBUTE_LABEL_13},
    {25, 1054, IDS_OBJEKT_ATTRIBUTE_LABEL_14},
};

constexpr SDialogHeading kObjektHeadings[] = {
    {2117, IDS_OBJEKT_ATTRIBUTE_HEADING_1},
    {2118, IDS_OBJEKT_ATTRIBUTE_HEADING_2},
    {2119, IDS_OBJEKT_ATTRIBUTE_HEADING_3},
};

constexpr SObjektDistanceCombo kDistanceCombos[] = {
    {2062, 13, IDS_OBJEKT_DISTANCE_TO_WATER},
    {2063, 19, IDS_OBJEKT_DISTANCE_TO_SKI_LIFT},
};

constexpr const wchar_t* kDistances[] = {L"200m", L"500m", L"1000m", L"2000m", L"5000m"};

CString TextIn(AppLanguage language, UINT id)
{
    CString text;
    LoadAppStringFrom(text, language, id);
    return text;
}

// Six bits, one for each item from 1 to 6: first bit 13 gives 0x0007E000 and first bit 19 gives
// 0x01F80000, so the two ranges neither overlap nor touch check-box bit 25.
DWORD RangeMask(const SObjektDistanceCombo& combo)
{
    return DWORD(0x3F) << combo.firstBit;
}

}  // namespace

std::span<const SObjektAttribute> ObjektAttributes()
{
    return kObjektAttributes;
}

const SObjektAttribute* FindObjektAttributeByControl(int controlId)
{
    for (const SObjektAttribute& attribute : kObjektAttributes)
        if (attribute.controlId == controlId)
            return &attribute;
    return nullptr;
}

std::span<const SDialogHeading> ObjektAttributeHeadings()
{
    return kObjektHeadings;
}

std::span<const SObjektDistanceCombo> ObjektDistanceCombos()
{
    return kDistanceCombos;
}

const SObjektDistanceCombo* FindObjektDistanceCombo(int controlId)
{
    for (const SObjektDistanceCombo& combo : kDistanceCombos)
        if (combo.controlId == controlId)
            return &combo;
    return nullptr;
}

CString ObjektDistanceItemText(int item, AppLanguage language)
{
    // This test also keeps the index into kDistances valid, since only items 2 to 6 get that far,
    // giving indexes 0 to 4.
    if (item <= 0 || item >= kObjektDistanceItems)
        return TextIn(language, IDS_OBJEKT_DISTANCE_ANY);
    if (item == 1)
        return TextIn(language, IDS_OBJEKT_DISTANCE_DIRECT);
    CString text;
    text.Format(TextIn(language, IDS_OBJEKT_DISTANCE_UP_TO), kDistances[item - 2]);
    return text;
}

int ObjektDistanceItem(DWORD word, const SObjektDistanceCombo& combo)
{
    const DWORD range = (word & RangeMask(combo)) >> combo.firstBit;
    if (range == 0)
        return 0;
    // With first bit 13 and only bit 15 set, the range is 0x4, which has two trailing zeros, so
    // the item is 3. The zero test above is needed because countr_zero(0) would return 32.
    return std::countr_zero(range) + 1;
}

DWORD WithObjektDistance(DWORD word, const SObjektDistanceCombo& combo, int item)
{
    // Clearing first leaves at most one bit in the range. Item 3 at first bit 19 then sets bit 21,
    // while an item outside 1 to 6 just leaves the range empty.
    word &= ~RangeMask(combo);
    if (item >= 1 && item < kObjektDistanceItems)
        word |= DWORD(1) << (combo.firstBit + item - 1);
    return word;
}

int CountObjektAttributes(DWORD word)
{
    // The mask drops bits 30 and 31. A distance set through WithObjektDistance counts as one
    // attribute, because it occupies a single bit.
    return std::popcount(word & 0x3FFFFFFFu);
}
