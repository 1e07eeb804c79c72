// The offer frame's hand-over: the route of each export type, the parameter text of an offer the
// page names, the tracker screen, the check of the page's booking session, and the offer record
// filled from the page's vacancy data.
#include <gtest/gtest.h>

#include <string>

#include "export/OfferFrameTransfer.h"
#include "offers/OfferRecord.h"
#include "platform/CodePage.h"

namespace {

constexpr const wchar_t* kSession =
    LR"({"sessionId":"VS-4711","alternativeFlightId":"0","offerId":"4711","travellers":"25;25;8",)"
    LR"("prices":{"total":1250.4,"basePrice":1200,"unitPrices":[500,500,250.2]}})";

TEST(OfferFrameTransferRoute, EachExportTypeGoesToItsReceiver)
{
    using R = EOfferTransferRoute;
    const struct
    {
        int type;
        bool ownHandling;
        bool target;
        R route;
    } cases[] = {
        {25, false, true, R::FlightForm}, {26, false, true, R::ServiceCenter}, {100, false, true, R::OwnBookingMask},
        {16, false, true, R::CrsExport},  // the web booking mask goes through the export hub
        {1, false, true, R::CrsExport}, {10, false, true, R::CrsExport}, {0, false, true, R::CrsExport},
        {-1, false, true, R::None},   // nothing chosen in the combo box
        {1, true, true, R::None},     // a frame that handles its offer itself
        {25, false, false, R::None},  // no command target
    };
    for (const auto& c : cases) {
        EXPECT_EQ(COfferFrameTransfer::ChooseRoute(c.type, c.ownHandling, c.target), c.route)
            << "type " << c.type << " own " << c.ownHandling << " target " << c.target;
    }
}

TEST(OfferFrameTransferParams, PageOfferTextOperatorAndScreen)
{
    EXPECT_EQ(COfferFrameTransfer::PageOfferParams(L"4711", L"TUI-12", L"PMI"),
        CString(L"&Buchungs_ID=4711&veranstalter=TUI-12&OfferDestination=PMI"));
    EXPECT_EQ(COfferFrameTransfer::OperatorCode(L"TUI-12-3"), CString(L"TUI"));
    EXPECT_EQ(COfferFrameTransfer::OperatorCode(L"FTI"), CString(L"FTI"));
    EXPECT_EQ(COfferFrameTransfer::ScreenCode(L"https://h/vr-scripts/MultiVakanz5073.php?x=1"), 4);
    EXPECT_EQ(COfferFrameTransfer::ScreenCode(L"https://h/vr-scripts/vakanzweiche_5.2.0.php?x=1"), 3);
}

TEST(OfferFrameTransferParams, ValuesThatWouldChangeTheParameterTextAreRefused)
{
    EXPECT_TRUE(COfferFrameTransfer::IsPlainParamValue(L"4711"));
    EXPECT_TRUE(COfferFrameTransfer::IsPlainParamValue(L"TUI-12"));
    for (const wchar_t* value : {L"", L"4711&port=1", L"a=b", L"47\n11", L"x\x7f"})
        EXPECT_FALSE(COfferFrameTransfer::IsPlainParamValue(value)) << WideToUtf8(value);
}

TEST(OfferFrameTransferCheck, OnlyTheFramesOfferWithNumbersPasses)
{
    const struct
    {
        const wchar_t* answer;
        const wchar_t* frameOffer;
        bool passes;
    } cases[] = {
        {kSession, L"4711", true},
        {kSession, L"", true},  // the frame knows no offer (an information page)
        {LR"({"offerId":4711})", L"4711", true},
        // Numbers that no 64-bit id holds name no offer (and end no check).
        {LR"({"offerId":18446744073709551615})", L"4711", false},
        {LR"({"offerId":1e19})", L"4711", false},
        {kSession, L"4712", false},
        {LR"({"travellers":"25"})", L"4711", false},  // no offer named
        {L"not json", L"", false},
        {L"[1,2]", L"", false},
        {LR"({"offerId":"4711","travellers":"25;x"})", L"4711", false},
        {LR"({"offerId":"4711","prices":{"total":"1250","unitPrices":[]}})", L"4711", false},
        {LR"({"offerId":"4711","prices":{"total":1250,"unitPrices":[500,"500"]}})", L"4711", false},
        {LR"({"offerId":"4711","prices":"1250"})", L"4711", false},
        // Amounts the record's whole euros cannot hold, or whose total less base would overflow.
        {LR"({"offerId":"4711","prices":{"total":2147483647,"basePrice":-2147483648,"unitPrices":[]}})", L"4711",
            false},
        {LR"({"offerId":"4711","prices":{"total":1e999,"basePrice":0,"unitPrices":[]}})", L"4711", false},
        {LR"({"offerId":"4711","prices":{"total":1,"basePrice":0,"unitPrices":[-1e10]}})", L"4711", false},
        {LR"({"offerId":"4711","prices":{"total":1000000000,"basePrice":-1000000000,"unitPrices":[-5]}})", L"4711",
            true},
    };
    for (const auto& c : cases) {
        CString reason;
        EXPECT_EQ(COfferFrameTransfer::CheckVacancyData(c.answer, c.frameOffer, reason), c.passes)
            << WideToUtf8(c.answer) << " / " << WideToUtf8(c.frameOffer);
        EXPECT_EQ(reason.IsEmpty(), c.passes) << WideToUtf8(reason.Std());
    }
}

TEST(OfferFrameTransferVacancy, SessionPricesAndFlightTimesOfThePage)
{
    COfferRecord record;
    record.personen = L"25;25;8";
    const CString raw = LR"({"Offer":{"Package":{"Flight":{"Outbound":"FRA-PMI"}},"Flight":"scheduled"}})";
    COfferFrameTransfer::ApplyVacancyData(record, kSession, raw, 654);
    EXPECT_EQ(record.VakanzSessionId, CString(L"VS-4711"));
    EXPECT_TRUE(record.FlightId.IsEmpty()) << "alternative flight \"0\" is none";
    EXPECT_EQ(record.prices.total, 1251);
    EXPECT_EQ(record.prices.unitPrices, (std::vector<int>{500, 500, 251}));
    EXPECT_EQ(record.FlightTimes["Outbound"].asString(), "FRA-PMI");

    COfferFrameTransfer::ApplyVacancyData(record, kSession, raw, 652);
    EXPECT_EQ(record.FlightTimes.asString(), "scheduled") << "a scheduled flight's times are at .Offer.Flight";
    COfferFrameTransfer::ApplyVacancyData(record, kSession, LR"({"Offer":{}})", 654);
    EXPECT_TRUE(record.FlightTimes.isNull()) << "a missing path gives null";
}

TEST(OfferFrameTransferVacancy, PageTextIsReadAsUtf8)
{
    // A session id beyond Latin-1 survives whole (no character cut to its low byte).
    COfferRecord record;
    COfferFrameTransfer::ApplyVacancyData(record,
        LR"({"sessionId":"Ső€-1","alternativeFlightId":"0","prices":{"total":1,"basePrice":1,"unitPrices":[1]}})",
        CString(), 654);
    EXPECT_EQ(record.VakanzSessionId, CString(L"Ső€-1"));
}

TEST(OfferFrameTransferVacancy, WithoutPricesEveryTravellerGetsZero)
{
    COfferRecord record;
    record.personen = L"25;25;x;8;";
    COfferFrameTransfer::ApplyVacancyData(record, L"{}", CString(), 654);
    EXPECT_EQ(record.prices.unitPrices, (std::vector<int>{0, 0, 0})) << "only the numbers among the travellers count";
}

}  // namespace
