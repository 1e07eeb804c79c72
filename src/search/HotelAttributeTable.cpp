/*
 * Keeps the fixed lists that tie dialog control ids to attribute bits and string ids, and moves
 * those bits between the bar's stored words and an eight-word mask. Reads go from the words
 * through HotelMaskOf to TestAttributeBit; changes go through SetAttributeBit and then
 * StoreHotelMask, which also refreshes the stored count. The feature checks use the same path for
 * hotels but work directly on nObjektBit for holiday homes. There is no state here beyond constant
 * tables, so the caller's SHotelAttributeWords holds every choice.
 */
#include "search/HotelAttributeTable.h"

#include <algorithm>

#include "search/SearchStringIds.h"
#include "search/ObjektAttributeTable.h"

namespace {

// Each row gives control id, bit, tooltip and label. The row order is what HotelAttributes hands
// out, while the bits follow no order, so a bit cannot be derived from a row's position. Bit 0 is
// a real attribute (control 1054), so 0 must not be used to mean "none". Each bit has to stay
// unique, because CountHotelAttributes counts rows and would count a shared bit twice.
constexpr SHotelAttribute kHotelAttributes[] = {
    {1008, 20, IDS_HOTEL_ATTRIBUTE_TIP_1, IDS_HOTEL_ATTRIBUTE_LABEL_1},
    {1033, 106, IDS_HOTEL_ATTRIBUTE_TIP_2, IDS_HOTEL_ATTRIBUTE_LABEL_2},
    {1043, 108, IDS_HOTEL_ATTRIBUTE_TIP_3, IDS_HOTEL_ATTRIBUTE_LABEL_3},
    {1060, 107, IDS_HOTEL_ATTRIBUTE_TIP_4, IDS_HOTEL_ATTRIBUTE_LABEL_4},
    {1049, 117, IDS_HOTEL_ATTRIBUTE_TIP_5, IDS_HOTEL_ATTRIBUTE_LABEL_5},
    {1050, 67, IDS_HOTEL_ATTRIBUTE_TIP_6, IDS_HOTEL_ATTRIBUTE_LABEL_6},
    {1051, 76, IDS_HOTEL_ATTRIBUTE_TIP_7, IDS_HOTEL_ATTRIBUTE_LABEL_7},
    {1052, 7, IDS_HOTEL_ATTRIBUTE_TIP_8, IDS_HOTEL_ATTRIBUTE_LABEL_8},
    {1053, 19, IDS_HOTEL_ATTRIBUTE_TIP_9, IDS_HOTEL_ATTRIBUTE_LABEL_9},
    {1054, 0, IDS_HOTEL_ATTRIBUTE_TIP_10, IDS_HOTEL_ATTRIBUTE_LABEL_10},
    {1055, 51, IDS_HOTEL_ATTRIBUTE_TIP_11, IDS_HOTEL_ATTRIBUTE_LABEL_11},
    {1056, 116, IDS_HOTEL_ATTRIBUTE_TIP_12, IDS_HOTEL_ATTRIBUTE_LABEL_12},
    {1057, 22, IDS_HOTEL_ATTRIBUTE_TIP_13, IDS_HOTEL_ATTRIBUTE_LABEL_13},
    {1058, 18, IDS_HOTEL_ATTRIBUTE_TIP_14, IDS_HOTEL_ATTRIBUTE_LABEL_14},
    {1059, 70, IDS_HOTEL_ATTRIBUTE_TIP_15, IDS_HOTEL_ATTRIBUTE_LABEL_15},
    {1061, 1, IDS_HOTEL_ATTRIBUTE_TIP_16, IDS_HOTEL_ATTRIBUTE_LABEL_16},
    {1062, 43, IDS_HOTEL_ATTRIBUTE_TIP_17, IDS_HOTEL_ATTRIBUTE_LABEL_17},
    {1063, 65, IDS_HOTEL_ATTRIBUTE_TIP_18, IDS_HOTEL_ATTRIBUTE_LABEL_18},
    {1064, 109, IDS_HOTEL_ATTRIBUTE_TIP_19, IDS_HOTEL_ATTRIBUTE_LABEL_19},
    {1065, 12, IDS_HOTEL_ATTRIBUTE_TIP_20, IDS_HOTEL_ATTRIBUTE_LABEL_20},
    {1066, 119, IDS_HOTEL_ATTRIBUTE_TIP_21, IDS_HOTEL_ATTRIBUTE_LABEL_21},
    {1067, 13, IDS_HOTEL_ATTRIBUTE_TIP_22, IDS_HOTEL_ATTRIBUTE_LABEL_22},
    {1068, 14, IDS_HOTEL_ATTRIBUTE_TIP_23, IDS_HOTEL_ATTRIBUTE_LABEL_23},
    {1069, 15, IDS_HOTEL_ATTRIBUTE_TIP_24, IDS_HOTEL_ATTRIBUTE_LABEL_24},
    {1070, 6, IDS_HOTEL_ATTRIBUTE_TIP_25, IDS_HOTEL_ATTRIBUTE_LABEL_25},
    {1071, 4, IDS_HOTEL_ATTRIBUTE_TIP_26, IDS_HOTEL_ATTRIBUTE_LABEL_26},
    {1072, 5, IDS_HOTEL_ATTRIBUTE_TIP_27, IDS_HOTEL_ATTRIBUTE_LABEL_27},
    {1073, 10, IDS_HOTEL_ATTRIBUTE_TIP_28, IDS_HOTEL_ATTRIBUTE_LABEL_28},
    {1074, 41, IDS_HOTEL_ATTRIBUTE_TIP_29, IDS_HOTEL_ATTRIBUTE_LABEL_29},
    {1075, 11, IDS_HOTEL_ATTRIBUTE_TIP_30, IDS_HOTEL_ATTRIBUTE_LABEL_30},
    {1076, 113, IDS_HOTEL_ATTRIBUTE_TIP_31, IDS_HOTEL_ATTRIBUTE_LABEL_31},
    {2059, 24, IDS_HOTEL_ATTRIBUTE_TIP_32, IDS_HOTEL_ATTRIBUTE_LABEL_32},
    {2060, 103, IDS_HOTEL_ATTRIBUTE_TIP_33, IDS_HOTEL_ATTRIBUTE_LABEL_33},
    {2061, 129, IDS_HOTEL_ATTRIBUTE_TIP_34, IDS_HOTEL_ATTRIBUTE_LABEL_34},
    {2170, 192, IDS_HOTEL_ATTRIBUTE_TIP_35, IDS_HOTEL_ATTRIBUTE_LABEL_35},
    {2171, 118, IDS_HOTEL_ATTRIBUTE_TIP_36, IDS_HOTEL_ATTRIBUTE_LABEL_36},
    {2172, 193, IDS_HOTEL_ATTRIBUTE_TIP_37, IDS_HOTEL_ATTRIBUTE_LABEL_37},
    {2173, 102, IDS_HOTEL_ATTRIBUTE_TIP_38, IDS_HOTEL_ATTRIBUTE_LABEL_38},
    {2174, 111, IDS_HOTEL_ATTRIBUTE_TIP_39, IDS_HOTEL_ATTRIBUTE_LABEL_39},
    {2175, 135, IDS_HOTEL_ATTRIBUTE_TIP_40, IDS_HOTEL_ATTRIBUTE_LABEL_40},
    {2176, 69, IDS_HOTEL_ATTRIBUTE_TIP_41, IDS_HOTEL_ATTRIBUTE_LABEL_41},
    {2177, 206, IDS_HOTEL_ATTRIBUTE_TIP_42, IDS_HOTEL_ATTRIBUTE_LABEL_42},
    {2178, 9, IDS_HOTEL_ATTRIBUTE_TIP_43, IDS_HOTEL_ATTRIBUTE_LABEL_43},
    {2180, 8, IDS_HOTEL_ATTRIBUTE_TIP_44, IDS_HOTEL_ATTRIBUTE_LABEL_44},
    {2181, 50, IDS_HOTEL_ATTRIBUTE_TIP_45, IDS_HOTEL_ATTRIBUTE_LABEL_45},
    {2182, 140, IDS_HOTEL_ATTRIBUTE_TIP_46, IDS_HOTEL_ATTRIBUTE_LABEL_46},
    {1077, 73, IDS_HOTEL_ATTRIBUTE_TIP_47, IDS_HOTEL_ATTRIBUTE_LABEL_47},
    {1078, 75, IDS_HOTEL_ATTRIBUTE_TIP_48, IDS_HOTEL_ATTRIBUTE_LABEL_48},
    {1010, 74, IDS_HOTEL_ATTRIBUTE_TIP_49, IDS_HOTEL_ATTRIBUTE_LABEL_49},
};

constexpr SDialogHeading kHotelHeadings[] = {
    {2117, IDS_HOTEL_ATTRIBUTE_HEADING_1},
    {2118, IDS_HOTEL_ATTRIBUTE_HEADING_2},
    {2119, IDS_HOTEL_ATTRIBUTE_HEADING_3},
    {2120, IDS_HOTEL_ATTRIBUTE_HEADING_4},
    {2121, IDS_HOTEL_ATTRIBUTE_HEADING_5},
};

// Bits 20, 76 and 43 are the attributes "Familien", "Direkte Strandlage" and "Wellness".
constexpr SFeatureCheck kFeatureChecks[] = {
    {2024, 20, 0x1},
    {2025, 76, 0x2},
    {2026, -1, 0x4},
    {2027, 43, 0x8},
};

}  // namespace

// The span refers to a constant table with static lifetime, so callers may keep it, and pointers
// to its rows, without owning anything.
std::span<const SHotelAttribute> HotelAttributes()
{
    return kHotelAttributes;
}

// A linear search over the table; a null result means the id is no attribute check box, so callers
// must test it before use.
const SHotelAttribute* FindHotelAttributeByControl(int controlId)
{
    for (const SHotelAttribute& attribute : kHotelAttributes)
        if (attribute.controlId == controlId)
            return &attribute;
    return nullptr;
}

std::span<const SDialogHeading> HotelAttributeHeadings()
{
    return kHotelHeadings;
}

// The quotient picks the word and the remainder the bit in it: bit 76 is word 2 (76 / 32), bit 12
// (76 % 32), which is kept in nHotelBit3.
bool TestAttributeBit(const HotelAttributeMask& mask, int bit)
{
    // Without this check a negative bit or one from 256 up would index outside the eight words;
    // such a bit reads as not set.
    if (bit < 0 || bit >= 256)
        return false;
    return (mask[bit / 32] & (DWORD(1) << (bit % 32))) != 0;
}

// Changes only the one bit and leaves the other 255 as they are; an out-of-range bit is ignored.
// The count in the stored words is not touched here, so a changed mask has to go back through
// StoreHotelMask.
void SetAttributeBit(HotelAttributeMask& mask, int bit, bool on)
{
    if (bit < 0 || bit >= 256)
        return;
    // The 1 is a DWORD so that the shift stays unsigned even for the top bit of a word, such as
    // bit 63 (word 1, bit 31).
    const DWORD flag = DWORD(1) << (bit % 32);
    if (on)
        mask[bit / 32] |= flag;
    else
        mask[bit / 32] &= ~flag;
}

// Asks for each table row whether its bit is set instead of counting the ones in the words. A mask
// with bits 20, 76 and 2 gives 2, since no row has bit 2.
int CountHotelAttributes(const HotelAttributeMask& mask)
{
    return static_cast<int>(std::ranges::count_if(
        kHotelAttributes, [&](const SHotelAttribute& attribute) { return TestAttributeBit(mask, attribute.bit); }));
}

// The order of the fields defines the bit numbers: nHotelBit holds 0 to 31 and nWellBit1 starts at
// 96, so bit 106 is bit 10 of nWellBit1. StoreHotelMask must keep exactly this order, or a round
// trip would move attributes to other words.
HotelAttributeMask HotelMaskOf(const SHotelAttributeWords& words)
{
    return {words.nHotelBit, words.nHotelBit2, words.nHotelBit3, words.nWellBit1, words.nWellBit2, words.nWellBit3,
        words.nWellBit4, words.nWellBit5};
}

// Overwrites all eight words, so the mask should start from HotelMaskOf when only single bits are
// to change; bits without a table row then survive too. The holiday-home word and its count stay
// untouched.
void StoreHotelMask(SHotelAttributeWords& words, const HotelAttributeMask& mask)
{
    words.nHotelBit = mask[0];
    words.nHotelBit2 = mask[1];
    words.nHotelBit3 = mask[2];
    words.nWellBit1 = mask[3];
    words.nWellBit2 = mask[4];
    words.nWellBit3 = mask[5];
    words.nWellBit4 = mask[6];
    words.nWellBit5 = mask[7];
    // Taken from the same mask as the words, so count and bits cannot drift apart as long as
    // changes go through this function.
    words.nAktiveAttribs = CountHotelAttributes(mask);
}

std::span<const SFeatureCheck> FeatureChecks()
{
    return kFeatureChecks;
}

const SFeatureCheck* FindFeatureCheck(int controlId)
{
    for (const SFeatureCheck& check : kFeatureChecks)
        if (check.controlId == controlId)
            return &check;
    return nullptr;
}

// Works on one set of words per call: nObjektBit with nAktiveAttribsFewo for holiday homes, or the
// hotel words with nAktiveAttribs. The other kind's choice is kept as it was. An unknown control
// id changes nothing and gives false.
bool ApplyFeatureCheck(SHotelAttributeWords& words, int controlId, bool checked, bool holidayHomes)
{
    const SFeatureCheck* check = FindFeatureCheck(controlId);
    if (check == nullptr)
        return false;
    if (holidayHomes) {
        const DWORD before = words.nObjektBit;
        words.nObjektBit = checked ? (before | check->objektMask) : (before & ~check->objektMask);
        // Counted afresh rather than stepped by one, so clicking a box into the state it already
        // has does not shift the count.
        words.nAktiveAttribsFewo = CountObjektAttributes(words.nObjektBit);
        return words.nObjektBit != before;
    }
    // Must come before the mask is touched: this check has no hotel bit to store. It comes after
    // the holiday-home branch because there the same check does have a bit, 0x4.
    if (check->hotelBit < 0)
        return false;
    HotelAttributeMask mask = HotelMaskOf(words);
    // A copy of the whole mask, needed because SetAttributeBit does not report whether the bit
    // really changed.
    const HotelAttributeMask before = mask;
    SetAttributeBit(mask, check->hotelBit, checked);
    StoreHotelMask(words, mask);
    return mask != before;
}

// The reading counterpart of ApplyFeatureCheck, with the same choice of words by `holidayHomes`.
// With only bit 43 set in the hotel words, control 2027 gives true and 2024 false, while 2026
// gives nullopt.
std::optional<bool> FeatureCheckState(const SHotelAttributeWords& words, int controlId, bool holidayHomes)
{
    const SFeatureCheck* check = FindFeatureCheck(controlId);
    if (check == nullptr)
        return std::nullopt;
    // Every row has an objektMask, so for holiday homes a known check always gets a definite
    // state.
    if (holidayHomes)
        return (words.nObjektBit & check->objektMask) != 0;
    if (check->hotelBit < 0)
        return std::nullopt;
    return TestAttributeBit(HotelMaskOf(words), check->hotelBit);
}
