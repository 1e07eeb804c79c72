// The export request's address: target and action by type and market, the offer part, the
// derived parameters, the port and the trackers, and the values from outside percent-encoded.
#include <gtest/gtest.h>

#include "export/CrsExportQuery.h"

namespace {

// An offer that brings its own port, IFF and persons, so nothing has to be filled in from the bar.
constexpr const wchar_t* kVacancyParams = L"&Buchungs_ID=B77&veranstalter=TUI&port=654&IFF=1234&personen=25;25";

// The bar values differ from those of the offer on purpose (travel type 653 against port 654,
// region R1 against IFF 1234), so the address shows which side won. The agency names contain an
// umlaut, blanks and an ampersand to exercise the encoding.
SCrsExportInput BaseInput(int type)
{
    SCrsExportInput input;
    input.exportType = type;
    input.params = kVacancyParams;
    input.path = L"vr-scripts/api/crs_export.php";
    input.version = L"5.5.9.1937";
    input.sessionId = L"SID123";
    input.country = L"DE";
    input.kid = 4711;
    input.userId = 9;
    input.subAgencyId = 3;
    input.agencyName = L"REISEBÜRO SÜD";
    input.subAgencyName = L"Filiale & Co";
    input.travelTypeCode = L"653";
    input.regionKey = L"R1";
    input.hotelKey = L"H1";
    input.barParams = L"&bar=1";
    input.tracker = {3, 6};
    return input;
}

// Covers the deliverable types. Several share a target and differ in the crs name, as 1, 3, 9 and
// 100 do with TOMA. Type 20 gives the same address parts for PL as for DE, so the Polish market
// alone does not block a target.
TEST(CrsExportQueryTargets, TargetActionAndNameByTypeAndMarket)
{
    const struct
    {
        int type;
        const wchar_t* country;
        const wchar_t* target;
        const wchar_t* crs;
        int handledAs;
    } cases[] = {
        {1, L"DE", L"&exporttarget=TOMA&action=10", L"&crs=Merlin-Web", 1},
        {3, L"DE", L"&exporttarget=TOMA&action=10", L"&crs=Amadeus+Vista", 3},
        {9, L"DE", L"&exporttarget=TOMA&action=10", L"&crs=BUMA", 9},
        {10, L"DE", L"&exporttarget=IPL-Sell&action=13", L"&crs=Amadeus+Vista-IRIS", 10},
        {13, L"DE", L"&exporttarget=CETS&action=13", L"&crs=CETS", 13},
        {14, L"DE", L"&exporttarget=IPL-Sabre&action=13", L"&crs=MySabre+merlin+IRIS", 14},
        {24, L"DE", L"&exporttarget=IPL-Sabre&action=13", L"&crs=Sabre_Shop_Holiday_IRIS", 24},
        {16, L"DE", L"&exporttarget=TAQ&action=13", L"&crs=TAQ", 16},
        {17, L"DE", L"&exporttarget=IPL-Jack&action=13", L"&crs=JACKPLUS+IRIS", 17},
        {20, L"DE", L"&exporttarget=Bosys&action=10", L"&crs=bosys", 20},
        {21, L"DE", L"&exporttarget=IPL-ComResOnly&action=13", L"&crs=bosys+IRIS", 21},
        {22, L"DE", L"&exporttarget=IPL-ComResOnly&action=13", L"&crs=Synccess+IRIS", 22},
        {27, L"DE", L"&exporttarget=IPL-CETS&action=13", L"&crs=CETS-IRIS", 27},
        {100, L"DE", L"&exporttarget=TOMA&action=10", L"&crs=KL-Buchungsmaske", 100},
        {20, L"PL", L"&exporttarget=Bosys&action=10", L"&crs=bosys", 20},
    };
    for (const auto& c : cases) {
        SCrsExportInput input = BaseInput(c.type);
        input.country = c.country;
        const SCrsExportQuery query = CCrsExportQuery::Build(input);
        // Ends the test at the first type that is not sent, as its address would say nothing.
        ASSERT_EQ(query.outcome, SCrsExportQuery::EOutcome::Send) << c.type;
        EXPECT_GE(query.url.Find(c.target), 0) << c.type << " " << query.url.GetString();
        EXPECT_GE(query.url.Find(c.crs), 0) << c.type;
        EXPECT_EQ(query.exportType, c.handledAs);
    }
}

// Type 1 is sent for DE but not for PL, and the market is compared without regard to case, as the
// row with "pl" shows.
TEST(CrsExportQueryTargets, UndeliverableTargetsAreNotSent)
{
    // Merlin targets of the Polish market become MerlinPL, which no client takes; the plain
    // Merlin-Office and unknown types have no client anywhere.
    const struct
    {
        int type;
        const wchar_t* country;
    } cases[] = {{0, L"PL"}, {1, L"pl"}, {11, L"PL"}, {0, L"DE"}, {6, L"DE"}, {42, L"DE"}, {26, L"DE"}};
    for (const auto& c : cases) {
        SCrsExportInput input = BaseInput(c.type);
        input.country = c.country;
        EXPECT_EQ(CCrsExportQuery::Build(input).outcome, SCrsExportQuery::EOutcome::NoChannel) << c.type;
    }
}

// Compares the whole address, so the order of the parameters counts as well as their values. The
// offer's parameters are passed on as they are, while the agency names are encoded one by one and
// joined by a plain |.
TEST(CrsExportQueryShape, FullAddressInTheServersOrder)
{
    SCrsExportInput input = BaseInput(1);
    // Knows one operator only; HMR in the address proves that the code TUI was taken out of the
    // offer's parameters.
    input.insuranceOf = [](const CString& op) { return op == L"TUI" ? CString(L"HMR") : CString(); };
    input.specialOffers = true;
    input.debug = true;
    input.marketplaceParams = L"&mp=1";
    const SCrsExportQuery query = CCrsExportQuery::Build(input);
    EXPECT_EQ(query.url,
        L"vr-scripts/api/crs_export.php?velmora=1&VRTyp=VR&VERSION=5.5.9.1937&SID=SID123"
        L"&exporttarget=TOMA&action=10&KID=4711&country=DE"
        L"&Buchungs_ID=B77&veranstalter=TUI&port=654&IFF=1234&personen=25;25"
        L"&unteragentur=Filiale%20%26%20Co&crs=Merlin-Web&versicherung=HMR"
        L"&agent=REISEB%C3%9CRO%20S%C3%9CD|Filiale%20%26%20Co&subagent=3&spoffers=1"
        L"&KLUSERID=9&VRModus=DEBUG&tracker1=VL&tracker2=1FA&mp=1");
    // The port comes from the offer's 654 and not from the travel type 653.
    EXPECT_EQ(query.port, 654);
}

// Without IFF and port in the offer, the region key and the travel type step in: "R 7" is encoded
// to R%207, and 652 becomes both the parameter and the port to connect to.
TEST(CrsExportQueryShape, BarValuesFillWhatTheOfferLacks)
{
    SCrsExportInput input = BaseInput(20);
    input.params = L"&Buchungs_ID=B1&veranstalter=FTI";  // no IFF, persons or port
    input.travelTypeCode = L"652";
    input.regionKey = L"R 7";
    const SCrsExportQuery query = CCrsExportQuery::Build(input);
    // One connected piece of text, so it also fixes the order of the filled-in parameters.
    EXPECT_GE(query.url.Find(L"&IFF=R%207&bar=1&subagent=3&port=652&KLUSERID=9"), 0) << query.url.GetString();
    EXPECT_EQ(query.port, 652);
    EXPECT_LT(query.url.Find(L"&agent="), 0);

    // In this mode the region key is not used as a substitute, and IFF is missing altogether.
    input.se3Mode = true;
    EXPECT_LT(CCrsExportQuery::Build(input).url.Find(L"&IFF="), 0);
}

// Booking data carrying a VakanzSessionId takes the place of `params` completely: X9 is in the
// address and B77 from the base input is gone.
TEST(CrsExportQueryShape, BookingDataWithVacancySessionReplacesTheParameterText)
{
    SCrsExportInput input = BaseInput(1);
    input.bookingUrlParams = L"&Buchungs_ID=X9&veranstalter=DER&VakanzSessionId=S1&personen=25&port=652";
    const CString url = CCrsExportQuery::Build(input).url;
    EXPECT_GE(url.Find(L"&Buchungs_ID=X9&veranstalter=DER"), 0);
    EXPECT_LT(url.Find(L"B77"), 0);
}

// With action=9 the parameters bring their own action, so the target is written without one, and
// KID, crs and agency names are left out. A missing port is filled from the travel type (653), a
// given one is kept (651). The booking id B%2077 is already encoded and must not be encoded again.
TEST(CrsExportQueryShape, BookingLoadSendsTheBookingAndNoOfferParameters)
{
    struct SCase
    {
        const char* name;
        const wchar_t* params;
        const wchar_t* url;
        int port;
    };
    const SCase cases[] = {
        {"from the menu", L"&action=9&header=-1&Buchungs_ID=4711",
            L"vr-scripts/api/crs_export.php?velmora=1&VRTyp=VR&VERSION=5.5.9.1937&SID=SID123"
            L"&exporttarget=TOMA&country=DE&action=9&header=-1&Buchungs_ID=4711&port=653&KLUSERID=9"
            L"&tracker1=VL&tracker2=1FA",
            653},
        {"a hand-over with its port", L"&action=9&header=-1&Buchungs_ID=B%2077&port=651",
            L"vr-scripts/api/crs_export.php?velmora=1&VRTyp=VR&VERSION=5.5.9.1937&SID=SID123"
            L"&exporttarget=TOMA&country=DE&action=9&header=-1&Buchungs_ID=B%2077&port=651&KLUSERID=9"
            L"&tracker1=VL&tracker2=1FA",
            651},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SCrsExportInput input = BaseInput(1);
        input.params = test.params;
        const SCrsExportQuery query = CCrsExportQuery::Build(input);
        EXPECT_EQ(query.url, CString(test.url));
        EXPECT_EQ(query.port, test.port);
    }
}

// The same input is sent when this switch is off; the refusal has its own outcome, apart from
// NoChannel.
TEST(CrsExportQueryShape, WebMaskStartIsRefused)
{
    SCrsExportInput input = BaseInput(1);
    input.webMaskStart = true;
    EXPECT_EQ(CCrsExportQuery::Build(input).outcome, SCrsExportQuery::EOutcome::WebMaskRefused);
}

// The insurance is looked up for a short code only. For LONGOP and for an empty operator the
// function must not even be called, which the counter proves.
TEST(CrsExportQueryShape, InsuranceOnlyForShortOperatorCodes)
{
    int asked = 0;
    SCrsExportInput input = BaseInput(1);
    input.insuranceOf = [&](const CString&) {
        ++asked;
        return CString(L"X");
    };
    input.params = L"&Buchungs_ID=B&veranstalter=LONGOP&personen=25";
    EXPECT_LT(CCrsExportQuery::Build(input).url.Find(L"versicherung"), 0);
    input.params = L"&Buchungs_ID=B&veranstalter=&personen=25";
    CCrsExportQuery::Build(input);
    EXPECT_EQ(asked, 0);
    // The code ends at the next &; if the parameter is missing altogether, the result is an empty
    // text and not an error.
    EXPECT_EQ(CCrsExportQuery::TourOperatorOf(L"&Buchungs_ID=B&veranstalter=TUI&port=1"), L"TUI");
    EXPECT_EQ(CCrsExportQuery::TourOperatorOf(L"&Buchungs_ID=B"), L"");
}

// The IRIS version is placed between action and KID, with its blank written as %20.
TEST(CrsExportQueryShape, SellingPlatformIrisVersionIsEncoded)
{
    SCrsExportInput input = BaseInput(10);
    input.irisPlusVersion = L"7.2A 120";
    EXPECT_GE(CCrsExportQuery::Build(input).url.Find(L"&action=13&AmaIrisVNr=7.2A%20120&KID="), 0);
}

}  // namespace
