// The picked one-way connection: the tab's copy of a grid's leg and the information page's text.
#include "search/OneWayFlight.h"

#include <gtest/gtest.h>

namespace {

// Each text holds its own position, so an expected "t4" names the slot it was copied from. Both
// legs get a key and a price, which makes a leg taken by mistake visible. Keys and currency are
// set after the loop so that it cannot overwrite them.
COneWayFlight GridRecord(const wchar_t* key, int price)
{
    COneWayFlight f;
    for (int i = 0; i < COneWayFlight::kTextCount; ++i)
        f.Text(i).Format(L"t%d", i);
    f.OutboundKey = key;
    f.ReturnKey = key;
    f.Currency = L"EUR";
    f.OutboundPrice = price;
    f.ReturnPrice = price;
    return f;
}

TEST(OneWayFlight, EachKindTakesOnlyItsLegAndTheTotalAddsBothPrices)
{
    COneWayFlight tab;
    // Kind 3 takes the outbound leg only, so the total is 120 although the grid record has a
    // return price as well.
    ASSERT_TRUE(tab.TakeLeg(3, GridRecord(L"11", 120)));
    EXPECT_EQ(tab.OutboundFrom, L"t4");
    EXPECT_EQ(tab.OutboundTime, L"t0");
    EXPECT_EQ(tab.ReturnFrom, L"");
    EXPECT_EQ(tab.OutboundKey, L"") << "the key stays with the grid";
    EXPECT_EQ(tab.TotalPrice, 120);

    // Kind 4 adds the return leg and leaves the outbound one alone: 120 + 95 = 215.
    ASSERT_TRUE(tab.TakeLeg(4, GridRecord(L"22", 95)));
    EXPECT_EQ(tab.ReturnFrom, L"t10");
    EXPECT_EQ(tab.ReturnTime, L"t1");
    EXPECT_EQ(tab.OutboundPrice, 120);
    EXPECT_EQ(tab.ReturnPrice, 95);
    EXPECT_EQ(tab.TotalPrice, 215);
    EXPECT_EQ(tab.Currency, L"EUR");

    // An emptied return grid forgets the return leg only.
    COneWayFlight empty;
    ASSERT_TRUE(tab.TakeLeg(4, empty));
    EXPECT_EQ(tab.ReturnFrom, L"");
    EXPECT_EQ(tab.OutboundFrom, L"t4");
    EXPECT_EQ(tab.TotalPrice, 120);

    // An unknown kind must change nothing, not even the total.
    const COneWayFlight before = tab;
    EXPECT_FALSE(tab.TakeLeg(2, GridRecord(L"33", 1)));
    EXPECT_EQ(tab, before);
}

TEST(OneWayFlight, InfoTextOrdersBothLegsAndEncodesOnlyUmlauts)
{
    COneWayFlight f;
    f.OutboundFrom = L"M\u00fcnchen";
    f.OutboundTo = L"Palma";
    f.OutboundDate = L"Sa 01.08.26";
    f.OutboundTime = L"06:10";
    f.OutboundOperator = L"Stra\u00dfe \u00d6\u00c4\u00dc\u00e4\u00f6";
    f.OutboundFlightNo = L"AB123";
    f.OutboundPrice = 120;
    f.ReturnFrom = L"Palma";
    f.ReturnTo = L"M\u00fcnchen";
    f.ReturnDate = L"Sa 08.08.26";
    f.ReturnTime = L"18:00";
    f.ReturnOperator = L"X";
    f.ReturnFlightNo = L"AB124";
    f.ReturnPrice = 95;
    f.TotalPrice = 215;
    f.Currency = L"EUR";
    // Seven fields per leg, outbound first, then total and currency, all joined by "~". Umlauts
    // become percent-encoded UTF-8, as in ü to %C3%BC; blanks, colons and ß stay as they are.
    EXPECT_EQ(f.InfoText(),
        L"M%C3%BCnchen~Palma~Sa 01.08.26~06:10~Stra\u00dfe %C3%96%C3%84%C3%9C%C3%A4%C3%B6~AB123~120~"
        L"Palma~M%C3%BCnchen~Sa 08.08.26~18:00~X~AB124~95~215~EUR");
}

TEST(OneWayFlight, PositionsOutsideTheRecordAreHarmless)
{
    COneWayFlight f;
    // Writing to a position outside the record has to leave each field as it was, hence the
    // comparison with a new record. Position 17 does exist and is the total price.
    f.Text(15) = L"x";
    f.Number(3) = 7;
    EXPECT_EQ(f, COneWayFlight());
    f.Number(17) = 5;
    EXPECT_EQ(f.TotalPrice, 5);
    f.Clear();
    EXPECT_EQ(f, COneWayFlight());
}

}  // namespace
