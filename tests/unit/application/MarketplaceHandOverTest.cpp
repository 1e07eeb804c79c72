// The market place's chosen offer: the tab it goes to, the "&mp_" parameters and the search form.
#include "application/MarketplaceHandOver.h"

#include <gtest/gtest.h>

#include <ctime>

#include "search/ODDLGDATA.h"

namespace {

using Result = CMarketplaceHandOver::Result;

// Gives the seconds for noon in the local time zone. Noon is far from both ends of the day, so a
// shift of an hour would not move the date.
std::int64_t LocalNoon(int year, int month, int day)
{
    std::tm time{};
    // The C library counts years from 1900 and months from 0, so August 2027 is stored as 127 and
    // 7.
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies on that day.
    time.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&time));
}

TEST(MarketplaceHandOverTest, RefusesTextsThatAreNoHandOver)
{
    CMarketplaceHandOver handOver;
    EXPECT_EQ(handOver.Parse(L""), Result::Empty);
    EXPECT_EQ(handOver.Parse(L"{\"search\":"), Result::InvalidJson);
    // Valid JSON is not enough: the root must be an object and its search member an object too. An
    // empty search object is accepted, and the offer may be missing.
    EXPECT_EQ(handOver.Parse(L"[1]"), Result::WrongStructure);
    EXPECT_EQ(handOver.Parse(L"{\"offer\":{}}"), Result::WrongStructure);
    EXPECT_EQ(handOver.Parse(L"{\"search\":\"x\"}"), Result::WrongStructure);
    EXPECT_EQ(handOver.Parse(L"{\"search\":{}}"), Result::Ok);
    EXPECT_EQ(handOver.TabLabel(), CString());
    // Without an offer the pairs are still written, with 0 for the two ids, -1 for the index and
    // empty texts.
    EXPECT_EQ(handOver.MarketplaceParams(),
        CString(L"&mp_campaign_id=0&mp_rule_id=0&mp_offer_idx=-1&mp_offer_ids=&mp_offer_id=&mp_offer_price="));
}

TEST(MarketplaceHandOverTest, ReadsTheOfferIntoParametersAndTabLabel)
{
    CMarketplaceHandOver handOver;
    ASSERT_EQ(handOver.Parse(L"{\"search\":{},\"offerIndex\":3,\"offerIds\":\"a;b c\",\"offer\":{"
                             L"\"TourOperator\":\"ABC-XY;Z\",\"CampagneId\":12,\"RuleId\":4,\"BookingCode\":\"Ł&ódź\","
                             L"\"Price\":\"1.299,00\"}}"),
        Result::Ok);
    // The operator is cut at the first hyphen or semicolon: ABC-XY;Z gives ABC here, and XY;Z
    // gives XY further down.
    EXPECT_EQ(handOver.TourOperator(), CString(L"ABC"));
    EXPECT_EQ(handOver.TabLabel(), CString(L"ABC-Angebot"));
    // Ł is C5 81 in UTF-8 and therefore goes out as %C5%81; the ampersand becomes %26 and cannot
    // split the value.
    EXPECT_EQ(handOver.MarketplaceParams(),
        CString(L"&mp_campaign_id=12&mp_rule_id=4&mp_offer_idx=3&mp_offer_ids=a%3Bb%20c"
                L"&mp_offer_id=%C5%81%26%C3%B3d%C5%BA&mp_offer_price=1.299%2C00"))
        << "texts go out as percent-encoded UTF-8, never narrowed";

    ASSERT_EQ(handOver.Parse(L"{\"search\":{},\"offer\":{\"TourOperator\":\"XY;Z\"}}"), Result::Ok);
    EXPECT_EQ(handOver.TourOperator(), CString(L"XY"));
}

TEST(MarketplaceHandOverTest, FillsTheSearchFormFromTheSearchContext)
{
    const auto termin = LocalNoon(2027, 8, 1);
    const auto ruecktermin = LocalNoon(2027, 8, 15);
    // The lists carry extra parts on purpose: the first airport, the third part of the stay and
    // the first departure time are the ones used.
    CString text;
    text.Format(L"{\"search\":{\"Abflughafen\":\"MUC;FRA\",\"Dauer\":\"x;y;7-14\",\"Termin\":\"%lld;1\","
                L"\"Ruecktermin\":\"%lld\",\"Personen\":\"30;30;8;130;3;-1\"},"
                L"\"offer\":{\"TourOperator\":\"TUI\",\"HotelName\":\"Hôtel Kraków\"}}",
        static_cast<long long>(termin), static_cast<long long>(ruecktermin));
    CMarketplaceHandOver handOver;
    ASSERT_EQ(handOver.Parse(text), Result::Ok);
    ODDLGDATA form;
    // Preset to values the hand-over does not contain, so the checks can tell a field that is
    // reset, as this one is to 0, from one left alone.
    form.nVABit = 5;
    form.nKinder2 = 9;
    handOver.ApplyToForm(form, L"654");
    EXPECT_EQ(form.strVRort, CString(L"654"));
    EXPECT_EQ(form.nVABit, 0);
    EXPECT_EQ(CString(form.strVA), CString(L"TUI"));
    EXPECT_EQ(form.strAb, CString(L"MUC"));
    EXPECT_EQ(form.nDauer, 7);
    EXPECT_EQ(form.nDauerTo, 14);
    EXPECT_EQ(CString(form.strDateHin), CString(L"010827"));
    EXPECT_EQ(CString(form.strDateRue), CString(L"150827"));
    // Two persons aged 30 give 1, so the field holds one less than the number of adults. The ages
    // 8 and 3 fill the child fields in the order given.
    EXPECT_EQ(form.nErw, 1) << "two adults; 130 and -1 count as nobody";
    EXPECT_EQ(form.nKinder0, 8);
    EXPECT_EQ(form.nKinder1, 3);
    EXPECT_EQ(form.nKinder2, 9) << "child fields beyond the children given keep their values";
    EXPECT_EQ(handOver.HotelName(), CString(L"Hôtel Kraków"));
}

TEST(MarketplaceHandOverTest, StayDepartureAndFilterEdgeCases)
{
    struct Case
    {
        const wchar_t* json;
        int dauer, dauerTo;
        const wchar_t* ab;
        const wchar_t* iffFilter;  // from the pending text "old"
    };
    // A stay below the range becomes 0 and 120 becomes 99; a stay without a third part resets to 0
    // and 99, while no stay at all keeps the preset 50. The offer's departure airport wins over
    // the search if it is a text; the number 5 falls back to HAM. An IFF replaces the pending
    // text, 0 leaves it, and meal plan and room are appended.
    const Case cases[] = {
        {L"{\"search\":{\"Dauer\":\";;-5\"}}", 0, 99, L"keep", L"old"},
        {L"{\"search\":{\"Dauer\":\";;120\"}}", 99, 99, L"keep", L"old"},
        {L"{\"search\":{\"Dauer\":\"7\"}}", 0, 99, L"keep", L"old"},
        {L"{\"search\":{\"Abflughafen\":\"HAM\"},\"offer\":{\"LinkParameter\":{\"DepartureAirport\":\"BER\"}}}", 50, 99,
            L"BER", L"old"},
        {L"{\"search\":{\"Abflughafen\":\"HAM\"},\"offer\":{\"LinkParameter\":{\"DepartureAirport\":5}}}", 50, 99,
            L"HAM", L"old"},
        {L"{\"search\":{},\"offer\":{\"IFF\":4711,\"MealPlanId\":\"2\",\"RoomId\":\"8\"}}", 50, 99, L"keep",
            L"4711&verpflegung_bit=2;100;2&zfilter=8"},
        {L"{\"search\":{},\"offer\":{\"IFF\":0,\"RoomId\":\"8\"}}", 50, 99, L"keep", L"old&zfilter=8"},
    };
    for (const Case& c : cases) {
        // The loop variable refers into the array, so the difference of the addresses is the row's
        // index.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        CMarketplaceHandOver handOver;
        ASSERT_EQ(handOver.Parse(c.json), Result::Ok);
        ODDLGDATA form;
        // Presets that show through in the expected values mean the hand-over left the field
        // untouched.
        form.nDauer = 50;
        form.nDauerTo = 99;
        form.strAb = L"keep";
        handOver.ApplyToForm(form, L"653");
        EXPECT_EQ(form.nDauer, c.dauer);
        EXPECT_EQ(form.nDauerTo, c.dauerTo);
        EXPECT_EQ(form.strAb, CString(c.ab));
        EXPECT_EQ(handOver.IffFilterText(L"old"), CString(c.iffFilter));
    }
}

}  // namespace
