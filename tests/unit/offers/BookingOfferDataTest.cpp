// The offer on its way to booking: how it is filled from the page, the comparisons and an offer
// record, and the texts the export and the trip page take from it.
#include "offers/BookingOfferData.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/AppPaths.h"
#include "offers/OfferRecord.h"
#include "platform/CodePage.h"
#include "support/TempHome.h"
#include "support/TestFiles.h"

namespace {

namespace fs = std::filesystem;
using vel::test::TempHome;

// Mixes upper and lower case, so a comparison with it also shows that the case of an accepted id
// is left as it came.
constexpr const wchar_t* kGuid = L"0a1B2c3D-4e5F-6a7B-8c9D-0e1F2a3B4c5D";

// Turns a date text into seconds with the class's own parser. Expected values are therefore read
// in the same way as the page's dates, and the tests need no fixed second counts that would hold
// in one time zone only. A text that does not parse marks the test as failed but lets it run on.
std::int64_t Local(const wchar_t* text)
{
    std::int64_t seconds = 0;
    EXPECT_TRUE(CBookingOfferData::ParseDateTimeText(text, seconds)) << CString(text).GetLength();
    return seconds;
}

// The value of a member line "\t\"key\" : \"value\"" of the trip-page request.
std::string PaginarMember(const CString& json, const char* key)
{
    Json::Value root;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(WideToUtf8(json.Std()), root)) << WideToUtf8(json.Std());
    // A missing member reads as "" here, just like a member with an empty text, because JsonCpp
    // turns a null value into an empty string. An expected "" therefore doesn't prove that the
    // member was written.
    return root[key].asString();
}

TEST(BookingOfferData, SetFlightIdKeepsOnlyABareGuid)
{
    // The refused ids each miss the form in one way: braces around it, a line feed at the end, one
    // digit too few, or a "g" among the hex digits. The whole text has to match, not just a part
    // of it.
    const struct
    {
        const wchar_t* id;
        bool kept;
    } cases[] = {
        {kGuid, true},
        {L"0A1B2C3D-4E5F-6A7B-8C9D-0E1F2A3B4C5D", true},
        {L"0", false},
        {L"", false},
        {L"{0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d}", false},
        {L"0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5d\n", false},
        {L"0a1b2c3d-4e5f-6a7b-8c9d-0e1f2a3b4c5", false},
        {L"0a1b2c3g-4e5f-6a7b-8c9d-0e1f2a3b4c5d", false},
    };
    for (const auto& c : cases) {
        CBookingOfferData data;
        // Starts from a filled field, so a refused id is seen to clear the old one and not merely
        // to leave it in place.
        data.FlightId = L"old";
        data.SetFlightId(c.id);
        EXPECT_EQ(data.FlightId, c.kept ? CString(c.id) : CString()) << WideToUtf8(c.id);
    }
}

TEST(BookingOfferData, FromSessionJsonReadsTheBookingSession)
{
    CBookingOfferData data;
    // Stale values that the fill has to replace: the kind must fall back to 0, and stayEnd must
    // take the date from the page.
    data.xmlModus = 3;
    data.stayEnd = 99;
    // Mixes what the reader has to cope with: a JSON comment between two members, dates with "T",
    // with a blank, without a time and in German order, and an inbound flight that has a departure
    // airport but neither a date nor an arrival.
    const CString json = CString(L"{\"sessionId\":\"S-1\",\"alternativeFlightId\":\"") + kGuid +
        L"\",\"offerId\":\"O&1\",\"travellers\":\"25;25;8;\",\"tourOperator\":\"ABC-XY\",\"travelType\":\"PAUS\","
        L"\"Paginar\":\"1\", /* comment */ \"offerData\":{\"flight\":{"
        L"\"outbound\":{\"departure\":{\"airport\":\"FRA\",\"date\":\"2026-07-01T10:35:00\"},"
        L"\"arrival\":{\"airport\":\"PMI\",\"date\":\"2026-07-01 12:50\"}},"
        L"\"inbound\":{\"departure\":{\"airport\":\"PMI\"}}},"
        L"\"accommodation\":{\"iff\":\"4711\",\"code\":\"PMI123\",\"stayStart\":\"2026-07-01\",\"stayEnd\":\"08.07."
        L"2026\"}},"
        L"\"hotel\":\"Ca\u00f1 \u0141\u00f3d\u017a\"}";
    ASSERT_TRUE(data.FromSessionJson(json));
    EXPECT_EQ(data.VakanzSessionId, CString(L"S-1"));
    EXPECT_EQ(data.FlightId, CString(kGuid));
    EXPECT_EQ(data.offerId, CString(L"O&1"));
    EXPECT_EQ(data.travellers, CString(L"25;25;8;"));
    EXPECT_EQ(data.tourOperator, CString(L"ABC-XY"));
    EXPECT_EQ(data.travelType, CString(L"PAUS"));
    EXPECT_EQ(data.createPaginar, 1);
    EXPECT_EQ(data.xmlModus, 0) << "the page's kind is the popup's to set";
    EXPECT_EQ(data.outboundDeparture.airport, CString(L"FRA"));
    // The page sends seconds and the expected text has none; "10:35:00" and "10:35" must give the
    // same moment.
    EXPECT_EQ(data.outboundDeparture.time, Local(L"2026-07-01T10:35"));
    EXPECT_EQ(data.outboundDeparture.dateOnly, 0);
    EXPECT_EQ(data.outboundArrival.time, Local(L"2026-07-01 12:50"));
    EXPECT_EQ(data.inboundDeparture.airport, CString(L"PMI"));
    // A flight end without a date keeps time 0, the value that the trip-page request later writes
    // as an empty date.
    EXPECT_EQ(data.inboundDeparture.time, 0);
    EXPECT_TRUE(data.inboundArrival.airport.IsEmpty());
    EXPECT_EQ(data.accommodationIff, CString(L"4711"));
    EXPECT_EQ(data.accommodationCode, CString(L"PMI123"));
    EXPECT_EQ(data.stayStart, Local(L"2026-07-01"));
    // The page wrote "08.07.2026", which is day first: 8 July, not 7 August.
    EXPECT_EQ(data.stayEnd, Local(L"2026-07-08"));
}

TEST(BookingOfferData, FromSessionJsonOfNoJsonLeavesEverythingEmpty)
{
    // The last two texts are well-formed JSON but have an array and a string at the root. They are
    // refused like the broken ones, since the session has to be an object.
    const wchar_t* texts[] = {L"", L"not json", L"{\"sessionId\":", L"[\"sessionId\"]", L"\"text\""};
    for (const wchar_t* text : texts) {
        CBookingOfferData data;
        // These old values must be gone after the failed read as well. The reset doesn't depend on
        // the parse succeeding, so a refused session can't leave the previous offer's data behind.
        data.offerId = L"old";
        data.createPaginar = 1;
        data.outboundDeparture.time = 5;
        EXPECT_FALSE(data.FromSessionJson(text)) << WideToUtf8(text);
        EXPECT_TRUE(data.offerId.IsEmpty());
        EXPECT_EQ(data.createPaginar, 0);
        EXPECT_EQ(data.outboundDeparture.time, 0);
        // The reset brings back the default currency and not an empty text.
        EXPECT_EQ(data.prices.currency, CString(L"EUR"));
        EXPECT_FALSE(data.LastParseError().IsEmpty());
    }
}

// A refused session JSON is reported as "JSON-Parser-Error: ..." (the application shows it under
// its debug switch); a good one is not.
TEST(BookingOfferData, ARefusedSessionJsonIsReportedWithTheParsersText)
{
    std::vector<CString> reports;
    // The handler is set for the class, not for one object, and this one holds a reference to the
    // local vector. It has to be taken out again before the vector goes out of scope.
    CBookingOfferData::SetParseErrorHandler([&reports](const CString& message) { reports.push_back(message); });
    CBookingOfferData data;
    EXPECT_TRUE(data.FromSessionJson(L"{\"sessionId\":\"S1\"}"));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(data.FromSessionJson(L"{\"sessionId\":"));
    // Comes before the ASSERT, which leaves the test at once when it fails and would otherwise
    // keep a handler that points to a dead vector.
    CBookingOfferData::SetParseErrorHandler(nullptr);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], L"JSON-Parser-Error: " + data.LastParseError());
}

TEST(BookingOfferData, PaginarIsSetOnlyByTheText1)
{
    // The match is exact: " 1" is not trimmed, "true" does not count, and the JSON number 1 is not
    // the text "1". A missing member gives 0 as well, and in none of these cases is the read
    // itself refused.
    const struct
    {
        const wchar_t* member;
        int paginar;
    } cases[] = {
        {L"\"Paginar\":\"1\"", 1},
        {L"\"Paginar\":\"0\"", 0},
        {L"\"Paginar\":\"true\"", 0},
        {L"\"Paginar\":\" 1\"", 0},
        {L"\"Paginar\":1", 0},
        {L"\"other\":1", 0},
    };
    for (const auto& c : cases) {
        CBookingOfferData data;
        ASSERT_TRUE(data.FromSessionJson(CString(L"{") + c.member + L"}"));
        EXPECT_EQ(data.createPaginar, c.paginar) << WideToUtf8(c.member);
    }
}

TEST(BookingOfferData, BookingUrlParamsPerKindWithTheOfferValuesEncoded)
{
    // Gives the test a home of its own, so kind 5 finds no vr.ini until the test writes one
    // further down.
    TempHome home;
    CBookingOfferData data;
    data.offerId = L"B&1=2";
    data.tourOperator = L"TUI#X";
    data.outboundArrival.airport = L"PMI";
    data.stayStart = 1000;
    data.stayEnd = 2000;
    data.VakanzSessionId = L"V 9";
    data.travellers = L"25;25";
    // The part that all kinds share, in its fixed order. The values are percent-encoded, so
    // "B&1=2" becomes "B%261%3D2" and cannot open a parameter of its own; a blank becomes "%20"
    // and ";" becomes "%3B". FlightId is sent even when it is empty, and the stay dates go out as
    // plain seconds.
    const CString common = L"&Buchungs_ID=B%261%3D2&veranstalter=TUI%23X&OfferDestination=PMI&termin=1000"
                           L"&ruecktermin=2000&VakanzSessionId=V%209&FlightId=&personen=25%3B25";
    // Kinds 1 and 2 go with port 652, kinds 3 and 4 with port 654, and kind 5 with no port. Kind 0
    // and the unknown kind 9 add nothing after the common part.
    const struct
    {
        int kind;
        const wchar_t* tail;
    } cases[] = {
        {0, L""},
        {1, L"&XmlModus=SAIR&port=652"},
        {2, L"&XmlModus=SE3FLIGHT&port=652"},
        {3, L"&XmlModus=SE3FAMILY&port=654"},
        {4, L"&XmlModus=ALT_FLIGHT&port=654"},
        {5, L"&XmlModus=DEFAULT"},  // no vr.ini
        {9, L""},
    };
    for (const auto& c : cases) {
        data.xmlModus = c.kind;
        EXPECT_EQ(data.GetBookingUrlParams(), common + c.tail) << c.kind;
    }

    data.accommodationIff = L"4711";
    data.xmlModus = 0;
    EXPECT_EQ(data.GetBookingUrlParams(), common + L"&IFF=4711") << "the IFF only when known";

    CString folder;
    ASSERT_TRUE(CAppPaths::GetDataFolder(folder, true));
    // The key stands on the second line, and its value has blanks around it and an "&" inside. "
    // TEST&A " has to arrive as "TEST%26A": trimmed first, then encoded. The same object returned
    // DEFAULT a moment ago, so the file's value must not be remembered from the earlier call.
    vel::test::WriteFileBytes(fs::path(WideToUtf8(folder.Std())) / "vr.ini", "other=1\nxml_modus= TEST&A \n");
    data.xmlModus = 5;
    // The IFF stands between the common part and the kind, not at the end.
    EXPECT_EQ(data.GetBookingUrlParams(), common + L"&IFF=4711&XmlModus=TEST%26A");
}

TEST(BookingOfferData, OccupancyNamesTheAdults)
{
    // "25" is replaced as text wherever it stands, which is why "125;" gives "1A"; other ages stay
    // as numbers. One semicolon at the end is dropped and no more, so ";;" leaves ";".
    const struct
    {
        const wchar_t* travellers;
        const wchar_t* occupancy;
    } cases[] = {
        {L"25;25;8;", L"A;A;8"},
        {L"25;125;", L"A;1A"},
        {L"25;25", L"A;A"},
        {L"", L""},
        {L";;", L";"},
    };
    for (const auto& c : cases) {
        CBookingOfferData data;
        data.travellers = c.travellers;
        EXPECT_EQ(data.GetOccupancy(), CString(c.occupancy)) << WideToUtf8(c.travellers);
    }
}

TEST(BookingOfferData, PaginarRequestLinesAndValues)
{
    CBookingOfferData data;
    data.tourOperator = L"ABC-XY";
    data.travellers = L"25;25;8;";
    // A quote and a backslash, both of which have to be escaped for the request to stay valid
    // JSON.
    data.travelType = L"Pau\"s\\chal";
    data.outboundDeparture = {L"FRA", Local(L"2026-07-01T10:35"), 0};
    data.outboundArrival = {L"PMI", Local(L"2026-07-01T12:50"), 0};
    // The last value marks a time of which only the date is known; the request then carries the
    // date and leaves the time of day empty.
    data.inboundDeparture = {L"PMI", Local(L"2026-07-08"), 1};
    data.stayStart = Local(L"2026-07-01");
    data.accommodationIff = L"4711";

    // Old content, to show that the request replaces the text and isn't appended to it.
    CString json = L"old";
    // The agency id is larger than a signed 32-bit number can hold, so it would come out negative
    // if it were formatted as signed.
    ASSERT_TRUE(data.BuildPaginarRequest(json, L"TOMA", L"DE", L"LANG_DUTCH", 4000000000u, L"7\n", L"S1"));
    EXPECT_EQ(json.Left(2), CString(L"{\n"));
    EXPECT_NE(json.Find(L"\t\"agencyId\" : \"4000000000\",\n"), -1);
    EXPECT_NE(json.Find(L"\t\"pkgTravelType\" : \"Pau\\\"s\\\\chal\",\n"), -1);
    // The searched tail is 28 characters long, so this position means that the session id is the
    // last member and nothing follows the closing brace.
    EXPECT_TRUE(json.Find(L",\n\t\"velmoSessionID\" : \"S1\"\n}") == json.GetLength() - 28) << WideToUtf8(json.Std());
    EXPECT_EQ(PaginarMember(json, "uiLang"), "") << "Dutch has no code";
    EXPECT_EQ(PaginarMember(json, "subAgencyId"), "7\n");
    EXPECT_EQ(PaginarMember(json, "occupancy"), "A;A;8");
    // The short operator code is the part before the hyphen, "ABC" from "ABC-XY"; the original
    // code keeps the whole text.
    EXPECT_EQ(PaginarMember(json, "pkgTourOperatorCode"), "ABC");
    EXPECT_EQ(PaginarMember(json, "pkgOriginalTourOperatorCode"), "ABC-XY");
    EXPECT_EQ(PaginarMember(json, "pkgOutboundDepartureDate"), "2026-07-01");
    EXPECT_EQ(PaginarMember(json, "pkgOutboundDepartureTime"), "10:35");
    EXPECT_EQ(PaginarMember(json, "pkgOutboundArrivalTime"), "12:50");
    EXPECT_EQ(PaginarMember(json, "pkgInboundDepartureDate"), "2026-07-08");
    EXPECT_EQ(PaginarMember(json, "pkgInboundDepartureTime"), "") << "date only";
    EXPECT_EQ(PaginarMember(json, "pkgInboundArrivalDate"), "") << "no time";
    EXPECT_EQ(PaginarMember(json, "pkgAccomCheckinDate"), "2026-07-01");
    // stayEnd was never set and is still 0, which gives an empty date and not one in 1970.
    EXPECT_EQ(PaginarMember(json, "pkgAccomCheckoutDate"), "");

    // English maps to "GB", the country, and not to "EN". The names are compared with their case,
    // so "lang_german" has no code, and an unknown name does not make the build fail.
    const struct
    {
        const wchar_t* name;
        const char* code;
    } languages[] = {{L"LANG_GERMAN", "DE"}, {L"LANG_ENGLISH", "GB"}, {L"LANG_FRENCH", "FR"}, {L"LANG_POLISH", "PL"},
        {L"lang_german", ""}};
    for (const auto& language : languages) {
        ASSERT_TRUE(data.BuildPaginarRequest(json, L"TOMA", L"DE", language.name, 1, L"", L""));
        EXPECT_EQ(PaginarMember(json, "uiLang"), language.code) << WideToUtf8(language.name);
    }
}

TEST(BookingOfferData, FromComparisonOfferAndFromProductComparison)
{
    // Has no duration at first, so the first fill shows the outbound flight alone and the second,
    // with dauer set, the return flight too.
    COfferRecord offer;
    offer.vera = L"TUI";
    offer.port = 654;
    offer.leistung = L"PMI123";
    offer.personen = L"25;25";
    offer.iff = 4711;
    offer.hfl = L"FRA";
    offer.zfl = L"PMI";
    offer.DepartureSeconds = L"1780000000";
    CBookingOfferData data;
    data.createPaginar = 1;
    data.FromComparisonOffer(offer);
    EXPECT_EQ(data.createPaginar, 0) << "a fill starts afresh";
    EXPECT_EQ(data.accommodationIff, CString(L"4711"));
    EXPECT_EQ(data.outboundDeparture.airport, CString(L"FRA"));
    // The return flight mirrors the outbound one: it lands at hfl, where the journey began.
    EXPECT_EQ(data.inboundArrival.airport, CString(L"FRA"));
    EXPECT_EQ(data.outboundArrival.airport, CString(L"PMI"));
    EXPECT_EQ(data.outboundDeparture.time, 1780000000);
    EXPECT_EQ(data.outboundDeparture.dateOnly, 1);
    EXPECT_EQ(data.inboundDeparture.time, 0) << "no duration";
    EXPECT_EQ(data.inboundDeparture.dateOnly, 0);
    offer.dauer = L"7";
    data.FromComparisonOffer(offer);
    // The duration is added as days of 86400 seconds: 7 days are 604800 seconds, so 1780000000
    // becomes 1780604800.
    EXPECT_EQ(data.inboundDeparture.time, 1780000000 + 7 * 86400);
    EXPECT_EQ(data.inboundDeparture.dateOnly, 1);

    Json::Value product;
    product["TourOperator"] = "FTI";
    product["ProductCode"] = "X1";
    product["TravelDate"] = "2026-07-01";
    product["Duration"] = "14";
    product["DepartureAirport"] = "MUC";
    product["prices"]["total"] = 999;
    product["prices"]["basePrice"] = 900;
    product["prices"]["unitPrices"].append(500);
    product["prices"]["unitPrices"].append(499);
    // The product names just the departure airport; the destination, the travellers and the IFF
    // come in as arguments. The object still holds the comparison offer, so the values below must
    // have replaced it.
    data.FromProductComparison(product, L"AYT", L"25;25", 12);
    EXPECT_EQ(data.tourOperator, CString(L"FTI"));
    EXPECT_TRUE(data.travelType.IsEmpty());
    EXPECT_EQ(data.accommodationIff, CString(L"12"));
    EXPECT_EQ(data.inboundDeparture.airport, CString(L"AYT"));
    EXPECT_EQ(data.inboundArrival.airport, CString(L"MUC"));
    EXPECT_EQ(data.outboundDeparture.time, Local(L"2026-07-01"));
    // Counted like the return above: 14 days are 1209600 seconds after the start of the journey.
    EXPECT_EQ(data.inboundDeparture.time, Local(L"2026-07-01") + 14 * 86400);
    EXPECT_EQ(data.prices.total, 999);
}

TEST(BookingOfferData, ClearVacancySessionKeepsTheOffer)
{
    CBookingOfferData data;
    data.VakanzSessionId = L"V";
    data.FlightId = kGuid;
    data.offerId = L"O";
    data.xmlModus = 3;
    data.travellers = L"25";
    EXPECT_TRUE(data.IsSe3Mode());
    EXPECT_TRUE(data.HasVakanzSessionId());
    // Takes away the session id, the flight id, the offer id and the booking kind together, so the
    // object no longer counts as SE3 afterwards. The travellers stay.
    data.ClearVacancySession();
    EXPECT_FALSE(data.HasVakanzSessionId());
    EXPECT_TRUE(data.FlightId.IsEmpty());
    EXPECT_TRUE(data.offerId.IsEmpty());
    EXPECT_FALSE(data.IsSe3Mode());
    EXPECT_EQ(data.travellers, CString(L"25"));
}

}  // namespace
