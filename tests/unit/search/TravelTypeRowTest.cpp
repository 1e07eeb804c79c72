/*
 * Checks which travel type radio buttons a row shows for two feature words, and that labels and
 * radios map to each other. The row is a fixed list of entries, and IsShown decides for each one
 * from both words. Some entries appear unless bits hide them, others appear only when their bit is
 * set.
 */
#include "search/TravelTypeRow.h"

#include <gtest/gtest.h>

#include <vector>

#include "search/SearchBarIds.h"

namespace {

// Keeps the order of Entries(), so comparing the vectors checks the sequence of the radios as well
// as their presence.
std::vector<int> ShownRadios(DWORD features0, DWORD features1)
{
    std::vector<int> radios;
    for (const STravelTypeRowEntry& entry : CTravelTypeRow::Entries()) {
        if (CTravelTypeRow::IsShown(entry, features0, features1))
            radios.push_back(entry.radioId);
    }
    return radios;
}

TEST(TravelTypeRow, FeatureWordsChooseTheRadiosOfTheRow)
{
    using namespace BarId;
    struct Case
    {
        const char* what;
        DWORD features0, features1;
        std::vector<int> radios;
    };
    // 0x28000 is 0x20000 plus 0x8000, and charter disappears only if both are set together with
    // 0x80000 in word 1. The last three cases each take away one part of that condition, and
    // charter stays.
    const Case cases[] = {
        {"no features: package, charter and hotel only", 0, 0, {RadioPackage, RadioCharter, RadioHotelOnly}},
        {"holiday homes, cruise and city trips by their bits", 0x100, 0x20000010,
            {RadioPackage, RadioCharter, RadioHotelOnly, RadioHolidayHomes, RadioCruise, RadioCityTrips}},
        {"hotel only hidden by word 1 bit 0x1", 0, 0x1, {RadioPackage, RadioCharter}},
        {"charter hidden only when both words hold all their bits", 0x28000, 0x80000, {RadioPackage, RadioHotelOnly}},
        {"charter stays with word 0 alone", 0x28000, 0, {RadioPackage, RadioCharter, RadioHotelOnly}},
        {"charter stays with word 1 alone", 0, 0x80000, {RadioPackage, RadioCharter, RadioHotelOnly}},
        {"charter stays when word 0 has only one of its two bits", 0x20000, 0x80000,
            {RadioPackage, RadioCharter, RadioHotelOnly}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShownRadios(c.features0, c.features1), c.radios) << c.what;
}

TEST(TravelTypeRow, LabelsAndRadiosBelongTogether)
{
    for (const STravelTypeRowEntry& entry : CTravelTypeRow::Entries()) {
        EXPECT_EQ(CTravelTypeRow::RadioOfLabel(entry.labelId), entry.radioId);
        EXPECT_EQ(CTravelTypeRow::LabelOfRadio(entry.radioId), entry.labelId);
    }
    EXPECT_EQ(CTravelTypeRow::RadioOfLabel(BarId::LabelOneWay), BarId::RadioOneWay);
    EXPECT_EQ(CTravelTypeRow::RadioOfLabel(BarId::LabelFamily), BarId::RadioFamily);
    EXPECT_EQ(CTravelTypeRow::RadioOfLabel(BarId::LabelFlightScheduled), BarId::RadioFlightScheduled);
    // 0 means that there is no partner, in both directions, so callers have to test for it before
    // using the result as a control id.
    EXPECT_EQ(CTravelTypeRow::RadioOfLabel(BarId::LabelPlace), 0) << "a label of a field";
    EXPECT_EQ(CTravelTypeRow::LabelOfRadio(BarId::HotelCodeRadio), 0);
}

}  // namespace
