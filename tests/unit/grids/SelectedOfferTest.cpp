/*
 * Covers the texts built around a chosen offer: its booking parameters, the status text of an
 * availability check, the JSON of a USP request and the links to operator, rental car and transfer
 * pages. Most expectations are whole strings, so order, escaping and left-out parts count as much
 * as the values. Status texts are tested in both directions, from an outcome to text and from text
 * to an update. Tests that depend on local dates run on the BerlinTime fixture, which switches the
 * process's time zone and puts it back afterwards.
 */
#include "grids/SelectedOffer.h"

#include <json/json.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <ctime>
#include <string>

#include <gtest/gtest.h>

#include "common/TextHelpers.h"
#include "grids/OfferPageLinks.h"
#include "grids/OfferStatusUpdate.h"
#include "grids/UspRequest.h"

namespace {

// Local dates in these tests are those of Berlin, whatever the machine's zone.
class BerlinTime : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        // The value is copied because setenv may invalidate the pointer getenv returned. An empty
        // optional records that TZ was not set at all, which TearDown must restore differently
        // from an empty value.
        m_zone = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "Europe/Berlin", 1);
        // Makes the C library take over the changed TZ before a test converts a time to a local
        // date.
        tzset();
    }
    void TearDown() override
    {
        if (m_zone)
            setenv("TZ", m_zone->c_str(), 1);
        else
            unsetenv("TZ");
        // Needed here as well, or later tests in the same process could go on with Berlin's rules.
        tzset();
    }
    std::optional<std::string> m_zone;
};

// 2 March 2026 10:00 in Berlin.
constexpr std::int64_t kMarch2 = 1772442000;

using SelectedOfferTest = BerlinTime;

TEST_F(SelectedOfferTest, BookingParamsNameTheOfferWithEscapedValues)
{
    // No duration is set, and the return date expected below is one day after departure:
    // 1772442000 + 86400 = 1772528400.
    const CSelectedOffer offer(L"4711_0_0000_1", L"TUI&X=1", L"PMI", kMarch2, nullptr);
    EXPECT_EQ(L"&Buchungs_ID=4711_0_0000_1&veranstalter=TUI%26X%3D1&OfferDestination=PMI"
              L"&termin=1772442000&ruecktermin=1772528400",
        offer.GetBookingParams());
    // Departure 0 (second 0 of 1970) and empty texts leave their parts out.
    EXPECT_EQ(L"&veranstalter=FTI", CSelectedOffer(L"", L"FTI", L"", 0, nullptr).GetBookingParams());
    EXPECT_EQ(0u, offer.GetExtraOfferCount());
}

TEST_F(SelectedOfferTest, ThreeEntriesGiveTheAlternativesUnderTheirIndexes)
{
    CSelectedOffer offer(L"100", L"TUI", L"PMI", kMarch2, nullptr);
    offer.m_multi.departure = kMarch2;
    offer.m_multi.duration = 7;
    offer.m_multi.airport = L"FRA";
    offer.m_multi.room = L"DZ";
    offer.m_multi.mealPlan = L"HP";
    // The first entry stands for the offer itself, so three entries count as two extra offers. The
    // indexes differ by piece: entry 1 gives MBuchungsID[0] and MVeranstalter[0], but MBCode[1],
    // MBRArt[1] and MPreis[1]. The first entry's own code, kind and price follow under index 0,
    // after the NextDay part.
    offer.m_multi.entries = {CMultiBookingEntry(L"", L"", L"BC 1", L"654", 500),
        CMultiBookingEntry(L"200", L"FTI", L"BC2", L"654", 520),
        CMultiBookingEntry(L"300", L"ALL", L"BC3", L"651", 530)};
    // The departure day counts as day 1 here, so day 2 of a trip starting on 2 March is written as
    // 03.03.26.
    offer.m_multi.nextDay = 2;
    EXPECT_EQ(2u, offer.GetExtraOfferCount());
    EXPECT_EQ(L"&MBuchungsID[0]=200&MVeranstalter[0]=FTI&MBCode[1]=BC2&MBRArt[1]=654&MPreis[1]=520"
              L"&MBuchungsID[1]=300&MVeranstalter[1]=ALL&MBCode[2]=BC3&MBRArt[2]=651&MPreis[2]=530"
              L"&NextDay=2&datumNextDay=03.03.26"
              L"&MBCode[0]=BC+1&MBRArt[0]=654&MPreis[0]=500"
              L"&datum=02.03.26&dauer=7&abflug=FRA&zimmer=DZ&verpfelgung=HP",
        offer.GetMultiBookingParams());
    const CString params = offer.GetBookingParams();
    // Position 0 means the offer's own parameters lead; the next check finds the multi-booking
    // part somewhere behind them.
    EXPECT_EQ(0, params.Find(L"&Buchungs_ID=100&veranstalter=TUI&OfferDestination=PMI&termin="));
    EXPECT_GT(params.Find(L"&MBuchungsID[1]=300"), 0);

    // One entry is the offer alone: no multi-booking part.
    offer.m_multi.entries.resize(1);
    EXPECT_EQ(0u, offer.GetExtraOfferCount());
    EXPECT_EQ(-1, offer.GetBookingParams().Find(L"MBCode"));
}

TEST(OfferStatusText, CodesPricesAndRetries)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<int> codes;
        std::optional<int> price;
        bool retry;
        bool toVacancyList;
    };
    // Codes stand before the first underscore, separated by semicolons, and prices after it. Codes
    // 6 and 7 ask for a retry, and so does a 9 without a usable price. A 0 or 9 leads to the
    // vacancy list, but not when a 6 stands beside the 0. Cut to 32 bits, 4294967296 would turn
    // into code 0 and 4294967305 into code 9, so the range must be checked before narrowing.
    for (const Case& c : {
             Case{L"0__", {0}, std::nullopt, false, true},
             Case{L"9_100;250;EUR_PMI", {9}, 250, false, true},
             Case{L"0;0;9_100;250;EUR", {0, 9}, 250, false, true},
             Case{L"6", {6}, std::nullopt, true, false},
             Case{L"7;10", {7, 10}, std::nullopt, true, false},
             Case{L"9_250", {9}, std::nullopt, true, true},  // no ";": no price, retry
             Case{L"9_0;-5;EUR", {9}, std::nullopt, true, true},
             Case{L"9_;EUR", {9}, std::nullopt, true, true},
             Case{L"0;6", {0, 6}, std::nullopt, true, false},
             Case{L"3", {3}, std::nullopt, false, false},
             Case{L"", {}, std::nullopt, false, false},
             Case{L"_100;EUR", {}, std::nullopt, false, false},
             // Numbers beyond int are no codes, whatever they would be cut to.
             Case{L"4444444445;4444444445", {}, std::nullopt, false, false},
             Case{L"4294967296", {}, std::nullopt, false, false},
             Case{L"6;4294967305_100;EUR", {6}, std::nullopt, true, false},
             Case{L"-2147483648;2147483647", {INT_MIN, INT_MAX}, std::nullopt, false, false},
         }) {
        const SOfferStatusUpdate update = ParseOfferStatusText(c.text);
        EXPECT_EQ(c.codes, update.codes) << c.text;
        EXPECT_EQ(c.price, update.price) << c.text;
        EXPECT_EQ(c.retry, update.retry) << c.text;
        EXPECT_EQ(c.toVacancyList, update.toVacancyList) << c.text;
    }
    // All three parts at once: codes 0 and 9, the price part kept word for word, and the
    // destination behind the second underscore.
    const SOfferStatusUpdate update = ParseOfferStatusText(L"0;9_100;250;EUR_AYT");
    EXPECT_TRUE(update.free);
    EXPECT_EQ(L"100;250;EUR", update.unitPrices);
    EXPECT_EQ(L"AYT", update.destination);
}

TEST(OfferStatusText, CheckOutcomesBecomeStatusTexts)
{
    SVacancyOutcome outcome;
    outcome.status = SVacancyOutcome::EStatus::Available;
    outcome.unitPrices = {480, 520};
    outcome.currency = L"EUR";
    outcome.destinationIata = L"PMI";
    // The fallback "none" turns a missing text into a failed comparison instead of an access to an
    // empty optional.
    EXPECT_EQ(L"0;9_480;520;EUR_PMI", StatusTextOfOutcome(outcome).value_or(L"none"));
    outcome.status = SVacancyOutcome::EStatus::ToConfirm;
    // The currency is still EUR, yet without prices the whole middle part stays empty, which puts
    // the two underscores side by side.
    outcome.unitPrices.clear();
    const CString free = StatusTextOfOutcome(outcome).value_or(L"none");
    EXPECT_EQ(L"0__PMI", free);
    EXPECT_FALSE(ParseOfferStatusText(free).retry) << "an offer without prices asks for no refresh";
    // These outcomes have no status text at all, so a caller must check the optional before using
    // it.
    for (auto status : {SVacancyOutcome::EStatus::NotAvailable, SVacancyOutcome::EStatus::Undefined,
             SVacancyOutcome::EStatus::Failed}) {
        outcome.status = status;
        EXPECT_FALSE(StatusTextOfOutcome(outcome).has_value());
    }
}

TEST(UspRequest, ValidJsonWithEscapedTextsAndOnlyTheSetFields)
{
    SUspRequest request;
    request.tourOperator = L"TUI \"X\"";
    request.travelType = L"654";
    request.programType = L"  ";
    request.departureAirport = L"FRA";
    request.hotelCode = L"PMI\\12";
    request.duration = L"7";
    request.travelDate = L"2026-03-02";
    request.bookingDate = L"2026-01-10";
    request.productType = L"Package";
    request.destination = L"PMI";
    request.zfilter = L"1048577";
    request.allowPriceViews = true;
    const CString text = BuildUspRequestJson(request);
    std::string utf8;
    // JsonCpp parses narrow text, so the wide result is converted to UTF-8 first.
    WStringToUtf8(text.Std(), utf8);
    Json::Value document;
    Json::CharReaderBuilder reader;
    std::string errors;
    std::istringstream stream(utf8);
    // Stops the test on a parse error, since the lookups below need a parsed document.
    ASSERT_TRUE(Json::parseFromStream(reader, stream, &document, &errors)) << errors << utf8;
    const Json::Value& data = document["UspRequestData"];
    EXPECT_EQ("TUI \"X\"", data["TourOperator"].asString());
    EXPECT_EQ("PMI\\12", data["HotelCode"].asString());
    EXPECT_FALSE(data.isMember("ProgramType")) << "blank";
    EXPECT_FALSE(data.isMember("BookingCode")) << "empty";
    // The duration is given as text but must be written as a JSON number; asInt would throw on a
    // string.
    EXPECT_EQ(7, data["Duration"].asInt());
    EXPECT_EQ("Package", data["ProductType"].asString());
    EXPECT_EQ(0u, document["FallbackData"]["lcfilter"].asUInt()) << "empty reads 0";
    EXPECT_EQ(1048577u, document["FallbackData"]["zfilter"].asUInt());
    EXPECT_TRUE(document["allowPV"].asBool());
    EXPECT_NE(-1, text.Find(L"\n\t\"UspRequestData\""));
}

// The service reads the fields in their order and the document in its layout.
TEST(UspRequest, LaidOutInTheServicesOrder)
{
    SUspRequest request;
    // The blanks around the name are trimmed in the expected text.
    request.tourOperator = L" TUI ";
    request.bookingCode = L"DZ1";
    request.duration = L"7";
    request.travelDate = L"2026-03-02";
    request.bookingDate = L"2026-01-10";
    request.productType = L"HotelOnly";
    request.destination = L"PMI";
    // Only lcfilter is set, so zfilter must still appear, as 0, and allowPV as false. Unset texts
    // such as HotelCode leave no line behind.
    request.lcfilter = L"12";
    EXPECT_EQ(BuildUspRequestJson(request),
        CString(L"{\n\t\"UspRequestData\" : "
                L"{\n\t\t\"TourOperator\":\"TUI\",\n\t\t\"BookingCode\":\"DZ1\",\n\t\t\"Duration\":7,"
                L"\n\t\t\"TravelDate\":\"2026-03-02\",\n\t\t\"BookingDate\":\"2026-01-10\",\n\t\t\"ProductType\":"
                L"\"HotelOnly\","
                L"\n\t\t\"Destination\":\"PMI\"\n\t},\n\t\"FallbackData\" : "
                L"{\n\t\t\"lcfilter\":12,\n\t\t\"zfilter\":0\n\t},"
                L"\n\t\"allowPV\":false\n}\n"));
}

using OfferPageLinksTest = BerlinTime;

TEST_F(OfferPageLinksTest, OperatorPageParams)
{
    // The operator code is cut at the hyphen, so TUI-X is sent as TUI.
    EXPECT_EQ(L"&VA=TUI&startva=TUI&Reiseart=654&PG_Art=PAUSCHAL&CRS_CODE=PMI+12&RequestArt=termine",
        BuildOperatorPageParams(L"TUI-X", L"654", L"PAUSCHAL", L"PMI 12", false));
    // With true as the last argument CRS_CODE is left out although a code was passed, while an
    // empty PG_Art keeps its name.
    EXPECT_EQ(L"&VA=A%26B&startva=A%26B&Reiseart=655&PG_Art=&RequestArt=termine",
        BuildOperatorPageParams(L"A&B", L"655", L"", L"X", true));
}

TEST_F(OfferPageLinksTest, RentalCarOncePerRangeAndNeverByCar)
{
    // Two days from second 1000 end at 1000 + 2 * 86400 = 173800.
    const CString range = BuildRentalCarRange(1000, 2);
    EXPECT_EQ(L"&tsvon=1000&tsbis=173800", range);
    EXPECT_TRUE(ShouldOpenRentalCar(range, L"", L"PMI"));
    // The second argument is the range already opened; the same range does not open the page
    // again.
    EXPECT_FALSE(ShouldOpenRentalCar(range, range, L"PMI"));
    EXPECT_FALSE(ShouldOpenRentalCar(range, L"", L"PKW"));
    EXPECT_FALSE(ShouldOpenRentalCar(range, L"", L""));
}

TEST_F(OfferPageLinksTest, TransferRoute)
{
    STransferRoute route;
    route.baseAddress = L"https://transfer.example";
    // Only the part from the slash on reaches the link, which explains the double slash in
    // refID//4711.
    route.terminal = L"KLM/4711";
    route.departure = kMarch2;
    route.days = 7;
    route.adults = 2;
    // One age per byte: the 8 is counted as a child and the 1 as an infant.
    route.packedChildAges = (8u << 8) | 1u;
    route.hotelNumber = 1001002;
    EXPECT_EQ(L"https://transfer.example/index/route/type/3/refID//4711/in/20260302/out/20260309/"
              L"adults/2/children/1/infants/1/hotel/1001002/",
        BuildTransferRoute(route));
    route.hasHotelsGrid = true;
    route.hotelsGridCode = L"PMI";
    // Zero means no children, so both counts are written as 0 and not left out.
    route.packedChildAges = 0;
    EXPECT_NE(-1, BuildTransferRoute(route).Find(L"children/0/infants/0/hotel/1001002/3LC/PMI/"));
}

}  // namespace
