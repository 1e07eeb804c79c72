// The vacancy checker without a server: its accessors over kept answers (fed as the request
// would feed them), its precondition, its query, and the reading of offer dates and ISO times.
#include "offers/NewXmlAvailabilityAndPriceChecker.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "common/WindowMessageIds.h"
#include "offers/VacancyOutcome.h"
#include "platform/MessageRouter.h"
#include "platform/MessageTarget.h"
#include "support/TempHome.h"

namespace {

using Checker = CNewXmlAvailabilityAndPriceChecker;

// There is no owner window, so these checkers are judged through their accessors. The KID meets
// the lower limit of 100000 that CanStart sets.
Checker Make(int port = 654)
{
    return Checker(nullptr, L"C1", 123456, 77, port, L"25;25;7", L"test");
}

// An answer around `vacancy`, the "Vacancy" object's members.
std::wstring Answer(const std::wstring& vacancy)
{
    return L"{\"Vacancy\":{" + vacancy + L"}}";
}

// Gives a member for Answer to wrap, not a whole object. The status text is the same for every
// status, so the verdict has to come from the inner VALUE.
std::wstring Status(const wchar_t* status)
{
    return std::wstring(L"\"Status\":{\"Status\":{\"VALUE\":\"") + status +
        L"\"},\"StatusText\":{\"VALUE\":\"Platz frei\"}}";
}

TEST(VacancyChecker, StatusOfEachAnswerInAnyCase)
{
    // GetStatus hands back one of the caller's own numbers: here 1 for available, 0 for not
    // available, 2 for to confirm. Its last two arguments are both 3, so an undefined status and a
    // missing one look alike in this table.
    struct
    {
        const char* name;
        std::wstring answer;
        bool available;
        int status;  // GetStatus(1, 0, 2, 3, 3)
    } const cases[] = {
        {"Available", Answer(Status(L"Available")), true, 1},
        {"available in small letters", Answer(Status(L"available")), true, 1},
        {"NotAvailable", Answer(Status(L"NOTAVAILABLE")), false, 0},
        {"ToConfirm counts as available", Answer(Status(L"ToConfirm")), true, 2},
        {"Undefined", Answer(Status(L"undefined")), false, 3},
        {"another word", Answer(Status(L"Maybe")), false, 3},
        {"no status", Answer(L"\"SessionID\":{\"VALUE\":\"V1\"}"), false, 3},
        {"status not a text", Answer(L"\"Status\":{\"Status\":{\"VALUE\":7}}"), false, 3},
    };
    for (const auto& c : cases) {
        Checker checker = Make();
        checker.OnServerResponse(c.answer.c_str());
        // IsAvailable is also true for ToConfirm; a caller that must tell the two apart needs
        // GetStatus.
        EXPECT_EQ(checker.IsAvailable(), c.available) << c.name;
        EXPECT_EQ(checker.GetStatus(1, 0, 2, 3, 3), c.status) << c.name;
    }
}

TEST(VacancyChecker, AnswersWithoutVacancyKeepNothingAndTellTheOwner)
{
    vel::test::TempHome home;
    // Declared before the owner, whose handler writes into it by reference, so that it outlives
    // the handler.
    std::vector<std::pair<UINT, SVacancyCheckReply>> received;
    CMessageTarget owner([&](UINT message, WPARAM, LPARAM lParam) -> LRESULT {
        received.emplace_back(message, CMessagePayload::Get<SVacancyCheckReply>(lParam));
        return 0;
    });
    Checker checker(owner.GetSafeHwnd(), L"C1", 123456, 77, 654, L"25", L"test");
    checker.OnServerResponse(Answer(Status(L"Available")).c_str());
    checker.OnServerResponse(L"<html>502 Bad Gateway</html>");
    checker.OnServerResponse(L"{\"Error\":\"no offer\"}");
    // The replies wait in the router until they are pumped; before this call the list would still
    // be empty.
    CMessageRouter::Global().PumpPending();
    ASSERT_EQ(received.size(), 3u);
    // A usable answer arrives as UM_CHECKRESULT, a failed one as UM_REQUESTDONE with a code that
    // tells text that is not JSON from JSON without a "Vacancy".
    EXPECT_EQ(received[0].first, UM_CHECKRESULT);
    EXPECT_EQ(received[1].first, UM_REQUESTDONE);
    EXPECT_EQ(received[1].second.code, Checker::FAILURE_NOT_JSON);
    EXPECT_EQ(received[2].second.code, Checker::FAILURE_NO_VACANCY);
    // The generation ties a reply to the start it belongs to, so an owner can drop a late reply to
    // an earlier check.
    EXPECT_TRUE(checker.IsCurrent(received[2].second.generation));
    EXPECT_TRUE(checker.IsAvailable()) << "a failed answer does not replace the kept one";

    // 649 lies just below the lowest travel type that CanStart accepts, 650.
    checker.SetPort(649);
    EXPECT_FALSE(checker.StartCheck(L"1", L"TUI", 0, 0)) << "travel type 649: refused, nothing sent";
    EXPECT_FALSE(checker.HasAnswer()) << "a start forgets the kept answer, refused or not";
    // Even a refused start moves the generation on, so replies still under way from before it no
    // longer count as current.
    EXPECT_FALSE(checker.IsCurrent(received[2].second.generation));
    // With no answer kept the outcome is Failed; an answer that merely lacks a status gives
    // Undefined instead.
    EXPECT_EQ(MakeVacancyOutcome(checker, L"1", 1).status, SVacancyOutcome::EStatus::Failed);
}

TEST(VacancyChecker, EmptyAnswerGivesEveryDefault)
{
    Checker checker = Make();
    // The "Vacancy" object is there but has no members, so this counts as an answer and each
    // accessor has to cope with its own part missing.
    checker.OnServerResponse(Answer(L"").c_str());
    // The preset text shows whether the call wrote to its output arguments: on false they keep
    // what the caller had in them.
    CString code = L"keep";
    CString name = L"keep";
    CVacancyFlights flights;
    EXPECT_FALSE(checker.GetFlightDestination(code, name));
    EXPECT_EQ(code, CString(L"keep")) << "nothing written for an empty answer";
    EXPECT_FALSE(checker.GetFlights(flights));
    EXPECT_TRUE(flights.IsEmpty());
    // A missing price reads as 0, so a caller cannot tell it from a price of zero by this number
    // alone.
    EXPECT_EQ(checker.GetTotalPrice(), 0);
    EXPECT_TRUE(checker.GetPriceInformation().isNull());
    EXPECT_TRUE(checker.GetFlightJson().isNull());
    EXPECT_EQ(checker.GetCautionText(), CString());
    EXPECT_EQ(checker.GetSessionId(), CString());
    EXPECT_EQ(checker.GetStatusText(), CString());
}

TEST(VacancyChecker, PricesSessionAndCautions)
{
    // Cautions count when their type begins with a capital B, and their texts are joined by line
    // feeds. Another type is passed over, but a caution with no type ends the reading, so "three"
    // in the second case is lost.
    struct
    {
        const char* name;
        std::wstring cautions;
        const wchar_t* text;
    } const cases[] = {
        {"B, other, B", LR"("Cautions":{"Caution":[{"Type":{"VALUE":"B1"},"VALUE":"Pass"},
            {"Type":{"VALUE":"X"},"VALUE":"skip"},{"Type":{"VALUE":"Bx"},"VALUE":"Visum"}]})",
            L"Pass\nVisum"},
        {"stops at a caution without type", LR"("Cautions":{"Caution":[{"Type":{"VALUE":"B"},"VALUE":"one"},
            {"VALUE":"no type"},{"Type":{"VALUE":"B"},"VALUE":"three"}]})",
            L"one"},
        {"one caution as a single object", LR"("Cautions":{"Caution":{"Type":{"VALUE":"B"},"VALUE":"Ü only"}})",
            L"Ü only"},
        {"small b is another type", LR"("Cautions":{"Caution":[{"Type":{"VALUE":"b"},"VALUE":"x"}]})", L""},
        {"no cautions", LR"("SessionID":{"VALUE":"V"})", L""},
    };
    for (const auto& c : cases) {
        Checker checker = Make();
        checker.OnServerResponse(Answer(c.cautions).c_str());
        EXPECT_EQ(checker.GetCautionText(), CString(c.text)) << c.name;
    }

    Checker checker = Make();
    // Amounts come as texts, and the travellers' prices add up to the whole part of the total: 549
    // + 549 + 249 = 1347.
    checker.OnServerResponse(Answer(LR"("SessionID":{"VALUE":"VS-1"},"PriceInformation":{"TotalPrice":{"Amount":
        {"VALUE":"1347.99","Currency":{"VALUE":"EUR"}}},"TravellerPriceList":{"TravellerPrice":[
        {"Amount":{"VALUE":"549"}},{"Amount":{"VALUE":"549"}},{"Amount":{"VALUE":"249"}}]}})")
                                 .c_str());
    EXPECT_EQ(checker.GetTotalPrice(), 1347) << "the fraction is dropped";
    EXPECT_EQ(checker.GetSessionId(), CString(L"VS-1"));
    const SVacancyOutcome outcome = MakeVacancyOutcome(checker, L"42", 3);
    // One price per traveller, in the order of the answer and with equal prices kept, so positions
    // still match the travellers.
    EXPECT_EQ(outcome.unitPrices, (std::vector<int>{549, 549, 249}));
    EXPECT_EQ(outcome.currency, CString(L"EUR"));
    EXPECT_EQ(outcome.status, SVacancyOutcome::EStatus::Undefined) << "no status";
}

// A segment with the given start and end times.
std::wstring Segment(const wchar_t* number, const wchar_t* start, const wchar_t* end)
{
    // Airports and airline are the same in each segment; the number and the times are what the
    // tests tell segments apart by. The last literal closes End, the time span and the segment.
    return std::wstring(LR"({"DepartureAirport":{"IataCode":{"VALUE":"MUC"},"VALUE":"München"},
        "DestinationAirport":{"IataCode":{"VALUE":"PMI"},"VALUE":"Palma"},
        "Airline":{"CarrierCode":{"VALUE":"XQ"},"VALUE":"SunExpress"},"FlightNumber":{"VALUE":")") +
        number + LR"("},"FlightDateTimeSpan":{"Start":{"VALUE":")" + start + LR"("},"End":{"VALUE":")" + end + L"\"}}}";
}

TEST(VacancyChecker, FlightsAsListsOrSingleObjectsByTravelType)
{
    // The outbound side holds a list of two segments, the inbound side below a bare object without
    // a list. Both shapes must be read.
    const std::wstring outbound = L"\"OutboundFlightSegments\":{\"DestinationAirport\":{\"IataCode\":{\"VALUE\":"
                                  L"\"PMI\"},\"VALUE\":\"Palma\"},\"FlightSegment\":[" +
        Segment(L"XQ 1", L"2025-06-01T06:10:00+02:00", L"2025-06-01T08:25:00.123+02:00") + L"," +
        Segment(L"XQ 2", L"2025-06-01T10:00:00Z", L"2025-06-01T11:00:00-05:00") + L"]}";
    const std::wstring inbound =
        L"\"InboundFlightSegments\":{\"FlightSegment\":" + Segment(L"XQ 3", L"2025-06-08T12:00:00", L"garbage") + L"}";
    const std::wstring flight = L"{" + outbound + L"," + inbound + L"}";

    // The travel type decides where the flight is looked for, with no fallback: 652 reads it
    // directly under the offer, 654 under the package. A flight in the other place is not found.
    struct
    {
        const char* name;
        int port;
        std::wstring offer;
        bool found;
    } const cases[] = {
        {"charter reads Offer.Flight", 652, L"\"Flight\":" + flight, true},
        {"charter ignores the package", 652, L"\"Package\":{\"Flight\":" + flight + L"}", false},
        {"package reads Offer.Package.Flight", 654, L"\"Package\":{\"Flight\":" + flight + L"}", true},
        {"package ignores Offer.Flight", 654, L"\"Flight\":" + flight, false},
    };
    for (const auto& c : cases) {
        Checker checker = Make(c.port);
        checker.OnServerResponse(Answer(L"\"Offer\":{" + c.offer + L"}").c_str());
        CVacancyFlights flights;
        // True even where the flight sits in the place that is not read and nothing is filled in,
        // so a caller must also look at IsEmpty.
        ASSERT_TRUE(checker.GetFlights(flights)) << c.name;
        CString code;
        CString name;
        EXPECT_EQ(checker.GetFlightDestination(code, name), c.found) << c.name;
        if (!c.found) {
            EXPECT_TRUE(flights.IsEmpty()) << c.name;
            continue;
        }
        EXPECT_EQ(code, CString(L"PMI"));
        EXPECT_EQ(name, CString(L"Palma"));
        // These two must stop the test on failure, because the lines below index into the lists.
        ASSERT_EQ(flights.outbound.size(), 2u) << c.name;
        ASSERT_EQ(flights.inbound.size(), 1u) << "a single segment object";
        EXPECT_EQ(flights.outbound[0].departureName, CString(L"München"));
        EXPECT_EQ(flights.outbound[1].flightNumber, CString(L"XQ 2"));
        EXPECT_EQ(flights.outbound[0].start.tm_hour, 6) << "clock time kept, offset not applied";
        EXPECT_EQ(flights.outbound[0].end.tm_min, 25);
        EXPECT_EQ(flights.outbound[1].start.tm_hour, 10) << "Z";
        EXPECT_EQ(flights.outbound[1].end.tm_hour, 11) << "negative offset";
        EXPECT_EQ(flights.inbound[0].start.tm_mday, 8) << "no offset";
        // A time that cannot be read does not drop its segment; the segment stays in the list with
        // a zeroed time.
        EXPECT_EQ(flights.inbound[0].end.tm_year, 0) << "unreadable: all zero";
        // The second call adds the same two outbound segments again, 2 + 2 = 4, so a caller that
        // reuses the object has to empty it first.
        ASSERT_TRUE(checker.GetFlights(flights));
        EXPECT_EQ(flights.outbound.size(), 4u) << "appended, not cleared";
    }
}

TEST(VacancyChecker, IsoTimes)
{
    // A fraction may have one to three digits, and an offset needs its colon. Date and time must
    // be joined by 'T', and nothing may follow the zone.
    struct
    {
        const wchar_t* text;
        bool ok;
    } const cases[] = {
        {L"2025-06-01T06:10:09+02:00", true},
        {L"2025-06-01T06:10:09.5+02:00", true},
        {L"2025-06-01T06:10:09.123-05:00", true},
        {L"2025-06-01T06:10:09Z", true},
        {L"2025-06-01T06:10:09", true},
        {L"2025-06-01T06:10:09.1234+02:00", false},
        {L"2025-06-01T06:10:09+0200", false},
        {L"2025-06-01 06:10:09", false},
        {L"2025-06-01T06:10:09Zx", false},
        {L"2025-06-01", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        std::tm time{};
        // An impossible hour, so that a failed parse is seen to reset the time and not just leave
        // it alone.
        time.tm_hour = 99;
        EXPECT_EQ(Checker::ParseIsoDateTime(c.text, time), c.ok) << std::wstring(c.text).size();
        if (c.ok) {
            // std::tm counts years from 1900 and months from 0: 2025 is 125 and June is 5.
            EXPECT_EQ(time.tm_year, 125);
            EXPECT_EQ(time.tm_mon, 5);
            EXPECT_EQ(time.tm_hour, 6);
            EXPECT_EQ(time.tm_sec, 9);
        } else {
            EXPECT_EQ(time.tm_hour, 0);
        }
    }
}

TEST(VacancyChecker, CanStartNeedsIdsTravellersAndATravelType)
{
    // Each refused row differs from an accepted one in a single value. The limits are a KID of at
    // least 100000 and a travel type from 650 to 658; the CID and the travellers must not be
    // empty.
    struct
    {
        const char* name;
        const wchar_t* cid;
        DWORD kid;
        const wchar_t* travellers;
        int port;
        bool can;
    } const cases[] = {
        {"all there", L"C", 100000, L"25", 650, true},
        {"last travel type", L"C", 100000, L"25", 658, true},
        {"KID one below", L"C", 99999, L"25", 654, false},
        {"no travellers", L"C", 100000, L"", 654, false},
        {"no CID", L"", 100000, L"25", 654, false},
        {"travel type 649", L"C", 100000, L"25", 649, false},
        {"travel type 659", L"C", 100000, L"25", 659, false},
    };
    for (const auto& c : cases) {
        Checker checker(nullptr, c.cid, c.kid, 1, c.port, c.travellers, L"");
        EXPECT_EQ(checker.CanStart(), c.can) << c.name;
    }
    // This constructor takes neither travel type nor travellers, so the checker cannot start until
    // both setters have been called.
    Checker later(nullptr, L"C", 100000, 1, L"SCHandover");
    EXPECT_FALSE(later.CanStart());
    later.SetPort(652);
    later.SetTravellers(L"25;25");
    EXPECT_TRUE(later.CanStart());
}

TEST(VacancyChecker, QueryCarriesEveryValueEncoded)
{
    vel::test::TempHome home;  // no vr.ini: the target is "produktion"
    Checker checker(nullptr, L"C 1&2", 123456, 77, 652, L"25;25;7", L"");
    // Country, agency name and SID reach the query; the language does not appear in it.
    checker.SetSession({L"DE", L"Reisebüro Süd & Co", L"SID123", L"LANG_GERMAN"});
    // A space becomes %20 here, not '+' as in the transfer body, and a real '+' becomes %2B. Other
    // letters go as UTF-8 bytes, ü as %C3%BC, and a negative return time is written with its sign.
    EXPECT_EQ(checker.BuildQuery(L"OF=1", L"TUI+", 1735000000, -3600),
        CString(L"?requestVacancy=1&CID=C%201%262&country=DE&Travellers=25%3B25%3B7"
                L"&agencyName=Reiseb%C3%BCro%20S%C3%BCd%20%26%20Co&KID=123456&xmlRequestParamAgencyid=77"
                L"&XmlModus=SAIR&XmlTarget=produktion&OfferID=OF%3D1&Operator=TUI%2B&SID=SID123"
                L"&termin=1735000000&ruecktermin=-3600&Port=652"));
    // The travel type sets the XML mode as well: 652 gave SAIR in the query above, 654 gives
    // DEFAULT.
    checker.SetPort(654);
    EXPECT_EQ(checker.GetXmlModusName(), CString(L"DEFAULT"));
}

// Takes the calendar year and month and shifts them to the offsets std::tm uses, so 2025 and 3
// become 125 and 2.
std::tm Today(int year, int month, int day)
{
    std::tm today{};
    today.tm_year = year - 1900;
    today.tm_mon = month - 1;
    today.tm_mday = day;
    return today;
}

std::time_t LocalMidnight(int year, int month, int day)
{
    std::tm date = Today(year, month, day);
    // -1 lets mktime find out whether summer time applies. With 0, a July date would come out an
    // hour off wherever clocks change.
    date.tm_isdst = -1;
    return std::mktime(&date);
}

// Today is passed in, so the results do not depend on the day the test runs. A date without a year
// rolls to the next year by month alone: on 10 March 2025, 05.01. means 2026, but 01.03. stays in
// 2025 although it has passed. The year is fixed before the day is checked, so 29.02. in January
// 2027 fails and does not move on to 2028.
TEST(VacancyChecker, OfferDatesBecomeLocalMidnightAndTheReturn)
{
    struct
    {
        const char* name;
        const wchar_t* date;
        std::tm today;
        bool ok;
        int year;
        int month;
        int day;
    } const cases[] = {
        {"two-digit year", L"24.12.24", Today(2024, 3, 1), true, 2024, 12, 24},
        {"four-digit year", L"24.12.2024", Today(2024, 3, 1), true, 2024, 12, 24},
        {"year-less, later month", L"24.12.", Today(2025, 3, 10), true, 2025, 12, 24},
        {"year-less, earlier month rolls", L"05.01.", Today(2025, 3, 10), true, 2026, 1, 5},
        {"year-less, earlier day this month stays", L"01.03.", Today(2025, 3, 10), true, 2025, 3, 1},
        {"29 February after February", L"29.02.", Today(2027, 3, 1), true, 2028, 2, 29},
        {"29 February in January of a common year", L"29.02.", Today(2027, 1, 5), false, 0, 0, 0},
        {"summer date", L"01.07.25", Today(2025, 1, 1), true, 2025, 7, 1},
        {"no such day", L"31.04.25", Today(2025, 1, 1), false, 0, 0, 0},
        {"letters", L"ab.cd.ef", Today(2025, 1, 1), false, 0, 0, 0},
        {"too short", L"1.", Today(2025, 1, 1), false, 0, 0, 0},
        {"empty", L"", Today(2025, 1, 1), false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        int termin = -1;
        int ruecktermin = -1;
        EXPECT_EQ(Checker::ComputeTravelDates(c.date, 7, c.today, termin, ruecktermin), c.ok) << c.name;
        // For a refused date just the result is checked, so a caller should not rely on either
        // output then.
        if (!c.ok)
            continue;
        EXPECT_EQ(termin, LocalMidnight(c.year, c.month, c.day)) << c.name;
        // The 7 passed in is a number of days: the return lies 7 * 86400 = 604800 seconds after
        // the departure.
        EXPECT_EQ(ruecktermin - termin, 7 * 86400) << c.name;
    }
}

}  // namespace
