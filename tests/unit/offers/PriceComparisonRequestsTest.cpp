// The price comparison's requests: the date field as the agent types, the parameters of a row
// handed over to booking, the ServiceCenter mark and the calendar page.
#include "offers/PriceComparisonRequests.h"

#include <gtest/gtest.h>

namespace {

using EKind = STypedComparisonDate::EKind;

TEST(PriceComparisonRequests, TheDateFieldRefusesEarlyAndReadsFourOrSixDigits)
{
    std::tm april{};  // 20 April 2026
    april.tm_year = 126;
    april.tm_mon = 3;
    april.tm_mday = 20;
    const struct
    {
        const wchar_t* typed;
        EKind kind;
        int month;  // of a complete date
        int day;
    } cases[] = {
        {L"3", EKind::Incomplete, 0, 0},
        {L"31", EKind::Incomplete, 0, 0},
        {L"32", EKind::Refused, 0, 0},  // no day of any month: told before the month is typed
        {L"311", EKind::Incomplete, 0, 0},
        {L"3113", EKind::Refused, 0, 0},
        {L"3102", EKind::Refused, 0, 0},  // no such day in February
        {L"1504", EKind::Complete, 4, 15},
        {L"24122", EKind::Incomplete, 0, 0},
        {L"241226", EKind::Complete, 12, 24},
        {L"2412261", EKind::Incomplete, 0, 0},  // too long: the field cuts it to six
    };
    for (const auto& c : cases) {
        const STypedComparisonDate typed = CPriceComparisonRequests::ReadTypedDate(c.typed, april);
        EXPECT_EQ(typed.kind, c.kind) << c.typed;
        if (c.kind == EKind::Complete && typed.kind == EKind::Complete) {
            EXPECT_EQ(typed.date.tm_mon + 1, c.month) << c.typed;
            EXPECT_EQ(typed.date.tm_mday, c.day) << c.typed;
        }
    }
}

TEST(PriceComparisonRequests, ACheckedRowHandsItsVacancySessionOver)
{
    COfferRecord offer;
    offer.OfferID = L"5001";
    offer.vera = L"TUI";
    offer.zfl = L"PMI";
    EXPECT_STREQ(CPriceComparisonRequests::HandOverParams(offer, L"", L"SAIR", L"T1").GetString(),
        L"&Buchungs_ID=5001&veranstalter=TUI&OfferDestination=PMI");
    EXPECT_STREQ(CPriceComparisonRequests::HandOverParams(offer, L"VS-9", L"SAIR", L"T1").GetString(),
        L"&Buchungs_ID=5001&veranstalter=TUI&OfferDestination=PMI&VakanzSessionId=VS-9&XmlModus=SAIR&XmlTarget=T1");
}

TEST(PriceComparisonRequests, QueriesOfTheServiceCenterAndTheCalendar)
{
    EXPECT_STREQ(CPriceComparisonRequests::ServiceCenterQuery(4242, L"S1", {L"TUI-A"}).GetString(),
        L"?job=addSCOFFER&KID=4242&SID=S1&art=PV&angebote=TUI-A");
    EXPECT_STREQ(
        CPriceComparisonRequests::CalendarQuery(L"-1", L"DE", 654, L"LANG_FRENCH").GetString(), L"?3~-1~DE~~654~fr");
    // No language yet: the German page.
    EXPECT_STREQ(CPriceComparisonRequests::CalendarQuery(L"BY", L"AT", 653, L"").GetString(), L"?3~BY~AT~~653~de");
}

TEST(PriceComparisonRequests, OnlyTravelTypesWithAFlightAskForAnAirport)
{
    EXPECT_TRUE(CPriceComparisonRequests::HasDepartureAirport(654));
    EXPECT_TRUE(CPriceComparisonRequests::HasDepartureAirport(652));
    EXPECT_FALSE(CPriceComparisonRequests::HasDepartureAirport(653));
    EXPECT_FALSE(CPriceComparisonRequests::HasDepartureAirport(655));
    EXPECT_STREQ(CPriceComparisonRequests::AirportParam(L"MUC").GetString(), L"&abflughafen=MUC;100");
    EXPECT_STREQ(CPriceComparisonRequests::DateParam(1798156800).GetString(), L"&termin=1798156800;100;1");
}

}  // namespace
