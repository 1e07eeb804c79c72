/*
 * Decides which travel-type radios a search bar shows and maps labels to their radios and back.
 * Entries gives the fixed row with its feature conditions, and IsShown judges one entry at a time
 * against the two feature words. The label lookups scan a separate table, which also covers radios
 * outside that row. Nothing here keeps state between calls.
 */
#include "search/TravelTypeRow.h"

#include "search/SearchBarIds.h"

namespace {

struct SLabelOfRadio
{
    int labelId;
    int radioId;
};

// Every label that reports clicks for a radio: the main bar's row, the one-way and family
// labels, and the flight-only bar's sub-type labels.
constexpr SLabelOfRadio kLabels[] = {
    {BarId::LabelPackage, BarId::RadioPackage},
    {BarId::LabelCityTrips, BarId::RadioCityTrips},
    {BarId::LabelCharter, BarId::RadioCharter},
    {BarId::LabelHotelOnly, BarId::RadioHotelOnly},
    {BarId::LabelHolidayHomes, BarId::RadioHolidayHomes},
    {BarId::LabelOneWay, BarId::RadioOneWay},
    {BarId::LabelCruise, BarId::RadioCruise},
    {BarId::LabelFamily, BarId::RadioFamily},
    {BarId::LabelFlightCharter, BarId::RadioFlightCharter},
    {BarId::LabelFlightOneWay, BarId::RadioFlightOneWay},
    {BarId::LabelFlightScheduled, BarId::RadioFlightScheduled},
};

bool HasAny(DWORD word, DWORD mask)
{
    return (word & mask) != 0;
}

bool HasAll(DWORD word, DWORD mask)
{
    return (word & mask) == mask;
}

}  // namespace

const std::array<STravelTypeRowEntry, 6>& CTravelTypeRow::Entries()
{
    static const std::array<STravelTypeRowEntry, 6> entries = {{
        {BarId::RadioPackage, BarId::LabelPackage, 0, 0, 0, 0},
        {BarId::RadioCharter, BarId::LabelCharter, 0, 0, 0x28000, 0x80000},
        {BarId::RadioHotelOnly, BarId::LabelHotelOnly, 0, 0, 0, 0x1},
        {BarId::RadioHolidayHomes, BarId::LabelHolidayHomes, 0x100, 0, 0, 0},
        {BarId::RadioCruise, BarId::LabelCruise, 0, 0x20000000, 0, 0},
        {BarId::RadioCityTrips, BarId::LabelCityTrips, 0, 0x10, 0, 0},
    }};
    return entries;
}

// Both show conditions must pass before the hide masks count. A zero mask has to be tested apart,
// because HasAny fails for it and HasAll holds for it.
bool CTravelTypeRow::IsShown(const STravelTypeRowEntry& entry, DWORD features0, DWORD features1)
{
    if (entry.showIfAny0 != 0 && !HasAny(features0, entry.showIfAny0))
        return false;
    if (entry.showIfAny1 != 0 && !HasAny(features1, entry.showIfAny1))
        return false;
    const bool hide0 = entry.hideIfAll0 != 0 && HasAll(features0, entry.hideIfAll0);
    const bool hide1 = entry.hideIfAll1 != 0 && HasAll(features1, entry.hideIfAll1);
    // Charter has both masks: feature word 0 of 0x28000 alone leaves it shown, and it goes only
    // when word 1 also has 0x80000. An entry with a single mask must not come here, as its other
    // flag is false and would keep it shown.
    if (entry.hideIfAll0 != 0 && entry.hideIfAll1 != 0)
        return !(hide0 && hide1);
    return !(hide0 || hide1);
}

int CTravelTypeRow::RadioOfLabel(int labelId)
{
    for (const SLabelOfRadio& entry : kLabels) {
        if (entry.labelId == labelId)
            return entry.radioId;
    }
    return 0;
}

int CTravelTypeRow::LabelOfRadio(int radioId)
{
    for (const SLabelOfRadio& entry : kLabels) {
        if (entry.radioId == radioId)
            return entry.labelId;
    }
    return 0;
}
