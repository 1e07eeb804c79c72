#pragma once

// The hotel attributes the agent can require: 256 bits held as eight 32-bit words (bit b is bit
// b mod 32 of word b div 32; the bar keeps them as nHotelBit, nHotelBit2, nHotelBit3 and
// nWellBit1 to nWellBit5). Each of the 49 attributes has a check box in the hotel attribute
// dialog, a label and a tooltip in the string tables.
// The four feature checks of the main bar mirror single bits of the hotel words, or of the
// holiday-home word for travel type 655.

#include <array>
#include <optional>
#include <span>

#include "platform/WinTypes.h"
#include "search/SearchBarState.h"

using HotelAttributeMask = std::array<DWORD, 8>;

struct SHotelAttribute
{
    int controlId;  // check box of the hotel attribute dialog
    int bit;        // 0..255
    UINT tooltipId;
    UINT labelId;  // in the string tables; "&&" there shows one ampersand
};

// The 49 attributes in the order of the dialog's tooltips.
std::span<const SHotelAttribute> HotelAttributes();
const SHotelAttribute* FindHotelAttributeByControl(int controlId);

// The five headings of the hotel attribute dialog (ids 2117 to 2121).
struct SDialogHeading
{
    int controlId;
    UINT textId;  // in the string tables
};
std::span<const SDialogHeading> HotelAttributeHeadings();

bool TestAttributeBit(const HotelAttributeMask& mask, int bit);
void SetAttributeBit(HotelAttributeMask& mask, int bit, bool on);
// The number of table attributes whose bit is set; bits of no attribute are not counted.
int CountHotelAttributes(const HotelAttributeMask& mask);

HotelAttributeMask HotelMaskOf(const SHotelAttributeWords& words);
// Stores the mask in the words and sets nAktiveAttribs to its count.
void StoreHotelMask(SHotelAttributeWords& words, const HotelAttributeMask& mask);

// ---- feature checks of the main bar
struct SFeatureCheck
{
    int controlId;     // 2024 .. 2027
    int hotelBit;      // attribute bit, -1: none (the sea-view check is a room filter)
    DWORD objektMask;  // bit of nObjektBit for holiday homes
};
std::span<const SFeatureCheck> FeatureChecks();
const SFeatureCheck* FindFeatureCheck(int controlId);

// A feature check was clicked into `checked`: the bit of the current kind follows the box and
// the count of that kind is taken again from the words. False when nothing of the words
// changed (the sea-view check outside holiday homes, or a bit that already was so).
bool ApplyFeatureCheck(SHotelAttributeWords& words, int controlId, bool checked, bool holidayHomes);
// The state the feature check shows for the stored words; nullopt: the check keeps its state.
std::optional<bool> FeatureCheckState(const SHotelAttributeWords& words, int controlId, bool holidayHomes);
