// The offer record as a value (copies own their flight times), its traveller counts, and the
// offer's prices read from texts and from a vacancy answer.
#include "offers/OfferRecord.h"

#include <gtest/gtest.h>

#include <json/json.h>

#include <vector>

namespace {

// Checks the offer record and its prices without any fixture: a test fills a record or a price
// object, calls one operation and compares the public fields. Parse turns JSON literals into the
// flight times, vacancy answers and booking page prices that the tests feed in. The price tests
// cover several readers that treat the same kind of text differently: whether the last number is a
// total, what a blank entry means, and whether the currency is taken over. A change to one reader
// should therefore be checked against the tables of the others.
Json::Value Parse(const char* text)
{
    Json::Value root;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(text, root)) << text;
    return root;
}

TEST(OfferRecord, CopiesAreIndependentFlightTimesIncluded)
{
    COfferRecord source;
    source.OfferID = L"4711";
    source.port = 652;
    source.prices.SetUnitPrices(L"499;250;749;EUR");
    source.FlightTimes = Parse(R"({"OutboundFlightSegments":{"FlightSegment":[{"FlightNumber":{"VALUE":"XQ 1"}},
                                   {"FlightNumber":{"VALUE":"XQ 2"}}]}})");

    // One copy comes from the constructor and one from assignment, because either could share the
    // nested JSON. The changes go into the assigned record, and both the source and the first copy
    // must stay as they were.
    COfferRecord copy(source);
    EXPECT_EQ(copy.FlightTimes, source.FlightTimes) << "nested arrays copied equal";
    COfferRecord assigned;
    assigned = source;
    assigned.FlightTimes["OutboundFlightSegments"]["FlightSegment"][0]["FlightNumber"]["VALUE"] = "changed";
    assigned.prices.unitPrices[0] = 1;
    assigned.OfferID = L"other";

    EXPECT_EQ(
        source.FlightTimes["OutboundFlightSegments"]["FlightSegment"][0]["FlightNumber"]["VALUE"].asString(), "XQ 1");
    // The last number of the text, 749, is the total, which leaves 499 and 250 as the travellers'
    // prices.
    EXPECT_EQ(source.prices.unitPrices, (std::vector<int>{499, 250}));
    EXPECT_EQ(source.OfferID, CString(L"4711"));
    EXPECT_EQ(copy.FlightTimes, source.FlightTimes);
}

// A record reused for the next offer loses what belongs to the offer and keeps the offer's place
// in the region tree, its travel and program type and the flight times of its last check.
TEST(OfferRecord, ResetEmptiesTheOfferButKeepsRegionTypesAndFlightTimes)
{
    COfferRecord record;
    struct SField
    {
        const char* name;
        bool kept;
        // The same check serves twice: it must hold for the filled record, and after Reset it must
        // hold exactly for the rows marked kept. Rows that are kept compare with the value set
        // below, so a field that was merely overwritten would fail as well.
        bool (*isSet)(const COfferRecord&);
    };
    // A field that is added to the record is covered here only once it has a row in this table and
    // a value below; the loops know nothing of fields that are not listed.
    const SField fields[] = {
        {"iff", false, [](const COfferRecord& r) { return r.iff != 0; }},
        {"vakanz", false, [](const COfferRecord& r) { return r.vakanz != 0; }},
        {"port", false, [](const COfferRecord& r) { return r.port != 0; }},
        {"GiataID", false, [](const COfferRecord& r) { return r.GiataID != 0; }},
        {"OfferID", false, [](const COfferRecord& r) { return !r.OfferID.IsEmpty(); }},
        {"kunde", false, [](const COfferRecord& r) { return !r.kunde.IsEmpty(); }},
        {"hotelname", false, [](const COfferRecord& r) { return !r.hotelname.IsEmpty(); }},
        {"BaString", false, [](const COfferRecord& r) { return !r.BaString.IsEmpty(); }},
        {"prices", false,
            [](const COfferRecord& r) { return !r.prices.unitPrices.empty() || r.prices.currency != L"EUR"; }},
        {"Laender_Ref_ID", false, [](const COfferRecord& r) { return !r.Laender_Ref_ID.IsEmpty(); }},
        {"DepartureSeconds", false, [](const COfferRecord& r) { return !r.DepartureSeconds.IsEmpty(); }},
        {"CRS_CODE", false, [](const COfferRecord& r) { return !r.CRS_CODE.IsEmpty(); }},
        {"personen", false, [](const COfferRecord& r) { return !r.personen.IsEmpty(); }},
        {"VakanzSessionId", false, [](const COfferRecord& r) { return !r.VakanzSessionId.IsEmpty(); }},
        {"FlightId", false, [](const COfferRecord& r) { return !r.FlightId.IsEmpty(); }},
        {"XmlModus", false, [](const COfferRecord& r) { return r.XmlModus != 0; }},
        {"IsScheduledFlight", false, [](const COfferRecord& r) { return r.IsScheduledFlight; }},
        {"TopRegion", true, [](const COfferRecord& r) { return r.TopRegion == 17; }},
        {"ZielGebietsKenner", true, [](const COfferRecord& r) { return r.ZielGebietsKenner == 4242; }},
        {"ServicePart2 (reiseart)", true, [](const COfferRecord& r) { return r.ServicePart2 == L"PA"; }},
        {"ServicePart3 (pg_art)", true, [](const COfferRecord& r) { return r.ServicePart3 == L"KL"; }},
        {"FlightTimes", true, [](const COfferRecord& r) { return r.FlightTimes["Outbound"].asString() == "XQ 1"; }},
    };
    record.iff = 1234;
    record.vakanz = 1;
    record.port = 654;
    record.GiataID = 9;
    record.OfferID = L"4711";
    record.kunde = L"1: Meier";
    record.hotelname = L"Hotel Sol";
    record.BaString = L"AB;PA;KL;1";
    record.prices.SetUnitPrices(L"499;499;998;CHF");
    // Set by hand because SetUnitPrices takes the numbers from its text but leaves the currency as
    // it was.
    record.prices.currency = L"CHF";
    record.Laender_Ref_ID = L"ES";
    record.DepartureSeconds = L"1780000000";
    record.CRS_CODE = L"X1";
    record.personen = L"25;25;";
    record.VakanzSessionId = L"S1";
    record.FlightId = L"F1";
    record.XmlModus = 2;
    record.IsScheduledFlight = true;
    record.TopRegion = 17;
    record.ZielGebietsKenner = 4242;
    record.ServicePart2 = L"PA";
    record.ServicePart3 = L"KL";
    record.FlightTimes = Parse(R"({"Outbound":"XQ 1"})");
    // Without this pass a field that was forgotten above would count as emptied by Reset although
    // it was never filled.
    for (const SField& field : fields)
        ASSERT_TRUE(field.isSet(record)) << field.name << " is not set up";

    record.Reset();
    for (const SField& field : fields)
        EXPECT_EQ(field.isSet(record), field.kept) << field.name;
    // A reset price is not blank: the headline text still has a zero and the default currency.
    EXPECT_EQ(record.prices.FormatHeadlinePrice(), CString(L"0;EUR"));
}

TEST(OfferRecord, TravellersAndAdultsCountTheNonEmptyAges)
{
    // Blank entries are skipped wherever they stand, so a closing semicolon adds nobody. In the
    // last row 250 and 2 both count as travellers, but neither counts as an adult: an age of 250
    // is not taken for one.
    struct
    {
        const wchar_t* personen;
        int travellers;
        int adults;
    } const cases[] = {
        {L"25;25;7", 3, 2},
        {L"25;25;7;", 3, 2},
        {L";;25", 1, 1},
        {L"", 0, 0},
        {L"250;2", 2, 0},
    };
    for (const auto& c : cases) {
        COfferRecord record;
        record.personen = c.personen;
        EXPECT_EQ(record.CountTravellers(), c.travellers) << c.personen;
        EXPECT_EQ(record.CountAdults(), c.adults) << c.personen;
    }
}

TEST(OfferPrices, PriceListTextsReadBackWhatTheyWrite)
{
    // An unpriced traveller is written as a blank and read back as 0, so the position in the list
    // is kept: 0 and 499 with total 499 become ";499;499;EUR". The price is then 499, not the
    // first entry. A single number is the total alone, so "0;EUR" gives an empty list.
    struct
    {
        std::vector<int> unitPrices;
        int total;
        const wchar_t* text;
        int price;
    } const cases[] = {
        {{499, 499}, 998, L"499;499;998;EUR", 499},
        {{0, 499}, 499, L";499;499;EUR", 499},
        {{}, 0, L"0;EUR", 0},
    };
    for (const auto& c : cases) {
        COfferPrices written;
        written.unitPrices = c.unitPrices;
        written.total = c.total;
        EXPECT_EQ(written.FormatUnitPrices(), CString(c.text));
        COfferPrices read;
        // A currency that differs from the EUR in the text, so that taking it over would show.
        read.currency = L"PLN";
        read.SetUnitPrices(c.text);
        EXPECT_EQ(read.unitPrices, c.unitPrices) << c.text;
        EXPECT_EQ(read.total, c.total) << c.text;
        EXPECT_EQ(read.price, c.price) << c.text;
        EXPECT_EQ(read.currency, CString(L"PLN")) << "the reader leaves the currency alone";
    }
}

// A vacancy page (the multi-vacancy page among them) reports the travellers' prices without the
// total. An offer taken from the offers grid knows only its price per person (496, no total): the
// list's sum becomes the total, so the vacancy list shows 992 for two adults, not 0. A total
// known before gives way to the list's sum, unless a traveller is left without a price.
TEST(OfferPrices, StatusUnitPricesMakeTheTotalTheyDoNotName)
{
    // Has a price but neither a list nor a total, which is the state in which the sum has to
    // supply the total.
    COfferPrices fromGrid;
    fromGrid.price = 496;
    COfferPrices checked;
    checked.SetUnitPrices(L"496;496;992;EUR");
    // Here the last number is a traveller's price and not a total: "496;496" gives two travellers
    // and 992, where SetUnitPrices would take the second 496 as the total. With "0;496" the sum
    // 496 would leave out one traveller, so the earlier 992 stays. An empty list clears the unit
    // prices but keeps price and total.
    struct
    {
        const char* name;
        const COfferPrices& before;
        const wchar_t* list;
        std::vector<int> unitPrices;
        int price;
        int total;
    } const cases[] = {
        {"grid row, two adults", fromGrid, L"496;496", {496, 496}, 496, 992},
        {"grid row, list with currency", fromGrid, L"496;496;EUR", {496, 496}, 496, 992},
        {"grid row, adults and a child", fromGrid, L"496;496;248", {496, 496, 248}, 496, 1240},
        {"grid row, a traveller unpriced", fromGrid, L"496;;EUR", {496, 0}, 496, 0},
        {"grid row, empty list", fromGrid, L"", {}, 496, 0},
        {"checked, new prices", checked, L"520;480", {520, 480}, 520, 1000},
        {"checked, a traveller unpriced", checked, L"0;496", {0, 496}, 496, 992},
        {"checked, empty list", checked, L"", {}, 496, 992},
    };
    for (const auto& c : cases) {
        // A copy per row, since several rows start from the same object and must not see each
        // other's changes.
        COfferPrices prices = c.before;
        prices.TakeStatusUnitPrices(c.list);
        EXPECT_EQ(prices.unitPrices, c.unitPrices) << c.name;
        EXPECT_EQ(prices.price, c.price) << c.name;
        EXPECT_EQ(prices.total, c.total) << c.name;
        EXPECT_EQ(prices.currency, CString(L"EUR")) << c.name;
    }
}

TEST(OfferPrices, TextsWithoutNumbersOrWithNegativesReadAsZero)
{
    COfferPrices prices;
    // The entry -20 is dropped without leaving a place, while the blank after it becomes 0. The
    // closing semicolon leaves an empty last entry, which is the total 0, so 250 remains a
    // traveller's price.
    prices.SetUnitPrices(L"499;-20;;250;");
    EXPECT_EQ(prices.unitPrices, (std::vector<int>{499, 0, 250})) << "a signed number is no price entry";
    EXPECT_EQ(prices.total, 0);
    // The object still holds the list read above, so this also checks that a text without numbers
    // clears the old values.
    for (const wchar_t* nothing : {L"", L"EUR"}) {
        prices.SetUnitPrices(nothing);
        EXPECT_TRUE(prices.unitPrices.empty()) << nothing;
        EXPECT_EQ(prices.total, 0) << nothing;
        EXPECT_EQ(prices.price, 0) << nothing;
    }

    // The number goes to price, which is what the headline shows. Unlike SetUnitPrices this reader
    // does take the currency, and a text without one empties it, as "120" does further down.
    prices.SetTotalFromString(L"1234;CHF");
    EXPECT_EQ(prices.price, 1234);
    EXPECT_EQ(prices.FormatHeadlinePrice(), CString(L"1234;CHF"));
    prices.SetTotalFromString(L"-5;PLN");
    EXPECT_EQ(prices.price, 0);
    EXPECT_EQ(prices.currency, CString(L"PLN"));
    prices.SetTotalFromString(L"120");
    EXPECT_EQ(prices.price, 120);
    EXPECT_TRUE(prices.currency.IsEmpty());
}

TEST(OfferPrices, VacancyAnswerPricesAsListOrSingleObject)
{
    // Amounts arrive as texts and lose their decimals: 1347.50 becomes 1347 and 249.50 becomes
    // 249. The third row has two prices for three travellers because "n/a" is skipped and not
    // padded; the traveller count fills the list only when there is none. A missing TotalPrice
    // leaves the total at 0, with no sum made from the list, and replaces the default EUR by an
    // empty currency.
    struct
    {
        const char* name;
        const char* offer;
        int travellers;
        std::vector<int> unitPrices;
        int price;
        int total;
        const wchar_t* currency;
    } const cases[] = {
        {"three travellers", R"({"TotalPrice":{"Amount":{"VALUE":"1347.50","Currency":{"VALUE":"EUR"}}},
            "TravellerPriceList":{"TravellerPrice":[{"Amount":{"VALUE":"549.00"}},{"Amount":{"VALUE":"549.00"}},
            {"Amount":{"VALUE":"249.50"}}]}})",
            3, {549, 549, 249}, 549, 1347, L"EUR"},
        {"one traveller as a single object",
            R"({"TotalPrice":{"Amount":{"VALUE":"799","Currency":{"VALUE":"GBP"}}},
            "TravellerPriceList":{"TravellerPrice":{"Amount":{"VALUE":"799"}}}})",
            1, {799}, 799, 799, L"GBP"},
        {"a text that is no price is skipped",
            R"({"TravellerPriceList":{"TravellerPrice":[{"Amount":{"VALUE":"450.90"}},{"Amount":{"VALUE":"n/a"}},
            {"Amount":{"VALUE":"399"}}]}})",
            3, {450, 399}, 450, 0, L""},
        {"no list: one zero per traveller", "{}", 3, {0, 0, 0}, 0, 0, L""},
    };
    for (const auto& c : cases) {
        COfferPrices prices;
        prices.FromVacancyJson(Parse(c.offer), c.travellers);
        EXPECT_EQ(prices.unitPrices, c.unitPrices) << c.name;
        EXPECT_EQ(prices.price, c.price) << c.name;
        EXPECT_EQ(prices.total, c.total) << c.name;
        EXPECT_EQ(prices.currency, CString(c.currency)) << c.name;
    }
}

TEST(OfferPrices, BookingPagePricesRoundUpOrResetOnAWrongShape)
{
    COfferPrices prices;
    ASSERT_TRUE(prices.FromJson(Parse(R"({"total":998.5,"basePrice":900.2,"unitPrices":[499.25,"x",12.0]})")));
    EXPECT_EQ(prices.total, 999);
    // Both amounts are rounded up before they are subtracted: 999 - 901 = 98. Rounding up the
    // difference of 98.3 would give 99.
    EXPECT_EQ(prices.totalAboveBase, 98);
    // The entry "x" becomes 0 and keeps its place, unlike an unreadable price in a vacancy answer,
    // which is left out.
    EXPECT_EQ(prices.unitPrices, (std::vector<int>{500, 0, 12}));
    EXPECT_EQ(prices.price, 500) << "the vacancy list's full price is the highest traveller price, never \" - \"";

    prices.currency = L"PLN";
    // basePrice and unitPrices are missing, so the 998 that is there is not used either: the whole
    // object goes back to its defaults, and the PLN set before becomes EUR.
    EXPECT_FALSE(prices.FromJson(Parse(R"({"total":998})")));
    EXPECT_EQ(prices.total, 0);
    EXPECT_TRUE(prices.unitPrices.empty());
    EXPECT_EQ(prices.currency, CString(L"EUR"));
}

}  // namespace
