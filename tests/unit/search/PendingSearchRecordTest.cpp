#include "search/PendingSearchRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Thursday, 17 December 2026.
std::tm Today()
{
    std::tm today{};
    today.tm_year = 126;
    today.tm_mon = 11;
    today.tm_mday = 17;
    return today;
}

TEST(PendingSearchRecord, FieldsByTravelType)
{
    // 654: airports, dates, duration, operators, adults, four ages, board, room, hotel, place,
    // the search flag and eight attribute words.
    const SPendingSearchRecord package = SPendingSearchRecord::Parse(
        L"ws|ag||3|FRA|PMI|0108|1508|7|ABC|3|8||12||Halbpension|Doppelzimmer|Sol|Palma|1|1048576|0|4096", L"654", false,
        Today());
    EXPECT_FALSE(package.hasRegion);
    EXPECT_EQ(package.departureAirports, CString(L"FRA"));
    EXPECT_EQ(package.destination, CString(L"PMI"));
    EXPECT_EQ(package.departureDate, CString(L"0108"));
    EXPECT_EQ(package.returnDate, CString(L"1508"));
    EXPECT_EQ(package.duration, CString(L"7"));
    EXPECT_EQ(package.operators, CString(L"ABC"));
    EXPECT_EQ(package.adults, 3);
    EXPECT_EQ(package.childAges, (std::vector<CString>{L"8", L"0", L"12", L"0"}));
    EXPECT_TRUE(package.hasHotelFields);
    EXPECT_EQ(package.board, CString(L"Halbpension"));
    EXPECT_EQ(package.room, CString(L"Doppelzimmer"));
    EXPECT_EQ(package.hotelName, CString(L"Sol"));
    EXPECT_EQ(package.place, CString(L"Palma"));
    EXPECT_TRUE(package.startSearch);
    ASSERT_TRUE(package.hasAttributeWords);
    EXPECT_EQ(package.attributes.nHotelBit, 0x100000u);
    EXPECT_EQ(package.attributes.nHotelBit3, 0x1000u);
    EXPECT_GT(package.attributes.nAktiveAttribs, 0);

    // 655 has no destination field and no child ages: the date starts at field 5.
    const SPendingSearchRecord homes =
        SPendingSearchRecord::Parse(L"ws|ag||3|Kroatien|0108|1508|14|XY||3|2|Haus|Rovinj||5", L"655", false, Today());
    EXPECT_TRUE(homes.hasRegion);
    EXPECT_EQ(homes.region, CString(L"Kroatien"));
    EXPECT_TRUE(homes.destination.IsEmpty());
    EXPECT_EQ(homes.departureDate, CString(L"0108"));
    EXPECT_EQ(homes.duration, CString(L"14"));
    EXPECT_EQ(homes.operators, CString(L"XY"));
    EXPECT_EQ(homes.adults, 2) << "an empty adults field is two";
    EXPECT_TRUE(homes.childAges.empty());
    EXPECT_EQ(homes.board, CString(L"3"));
    EXPECT_EQ(homes.room, CString(L"2"));
    EXPECT_EQ(homes.hotelName, CString(L"Haus"));
    EXPECT_FALSE(homes.startSearch);
    EXPECT_FALSE(homes.hasAttributeWords);
    ASSERT_TRUE(homes.hasObjektWord);
    EXPECT_EQ(homes.attributes.nObjektBit, 5u);
    EXPECT_EQ(homes.attributes.nAktiveAttribsFewo, 2);

    // 652: no hotel fields, the search flag follows the ages.
    const SPendingSearchRecord charter =
        SPendingSearchRecord::Parse(L"ws|ag||3|FRA|PMI|0108|||ABC|1|||||1", L"652", false, Today());
    EXPECT_FALSE(charter.hasHotelFields);
    EXPECT_TRUE(charter.startSearch);
    EXPECT_FALSE(charter.hasAttributeWords);
    EXPECT_FALSE(charter.hasObjektWord);

    // 653 with an empty region field looks nothing up.
    EXPECT_FALSE(SPendingSearchRecord::Parse(L"ws|ag||3||0108", L"653", false, Today()).hasRegion);
}

TEST(PendingSearchRecord, DatesReadGiveTheDuration)
{
    struct Case
    {
        const wchar_t* departure;
        const wchar_t* returnDate;
        const wchar_t* expectedDeparture;
        const wchar_t* expectedDuration;
    };
    const Case cases[] = {
        {L"01082027", L"15082027", L"01.08.2027", L"14"},
        // Across the change to summer time the days stay whole.
        {L"20032027", L"03042027", L"20.03.2027", L"14"},
        // A return not later than the departure, or a date not read, keeps the duration field.
        {L"15082027", L"01082027", L"15.08.2027", L"9"},
        {L"x", L"01082027", L"x", L"9"},
    };
    for (const Case& c : cases) {
        const CString text = CString(L"ws|ag||3|FRA|PMI|") + c.departure + L"|" + c.returnDate + L"|9";
        const SPendingSearchRecord record = SPendingSearchRecord::Parse(text, L"654", true, Today());
        EXPECT_EQ(record.departureDate, CString(c.expectedDeparture)) << c.departure;
        EXPECT_EQ(record.duration, CString(c.expectedDuration)) << c.departure;
    }
}

}  // namespace
