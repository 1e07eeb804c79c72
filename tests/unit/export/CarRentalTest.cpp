// The car-rental partner's answers, the partner query paths, the start-date field and the
// booking document that goes to the own booking mask.
#include <gtest/gtest.h>

#include "export/CarRentalAnswer.h"
#include "export/CarRentalBooking.h"
#include "export/CarRentalRequest.h"

namespace {

// Takes the date as people write it: December 2026 becomes tm_mon 11 and tm_year 126. Noon leaves
// room for an hour's shift without changing the day, and tm_isdst -1 leaves the question of summer
// time to the C library.
std::tm Day(int day, int month, int year)
{
    std::tm date{};
    date.tm_mday = day;
    date.tm_mon = month - 1;
    date.tm_year = year - 1900;
    date.tm_hour = 12;
    date.tm_isdst = -1;
    return date;
}

// The first vehicle puts the price with cancellation before the plain one, so a search by the
// start of the element name would return 204.00 in place of 189.00. The second has no description,
// and the third lacks most values and contains an entity.
constexpr const wchar_t* kCarList =
    L"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><RESPONSE><PICKUP>pmi</PICKUP><VEHICLES>"
    L"<VEHICLE_DETAIL_AND_PRICE><DESCRIPTION>Opel Corsa</DESCRIPTION><SIPP_CODE>EDMR</SIPP_CODE>"
    L"<CAR_PERIOD_PRICE_WITH_CANX>204.00</CAR_PERIOD_PRICE_WITH_CANX><CAR_PERIOD_PRICE>189.00</CAR_PERIOD_PRICE>"
    L"<CAR_PERIOD_PROMOTION_PRICE>169.00</CAR_PERIOD_PROMOTION_PRICE>"
    L"<CAR_PERIOD_PROMOTION_PRICE_WITH_CANX>184.00</CAR_PERIOD_PROMOTION_PRICE_WITH_CANX>"
    L"</VEHICLE_DETAIL_AND_PRICE>"
    L"<VEHICLE_DETAIL_AND_PRICE><SIPP_CODE>NODE</SIPP_CODE></VEHICLE_DETAIL_AND_PRICE>"
    L"<VEHICLE_DETAIL_AND_PRICE><DESCRIPTION>VW Golf &amp; Co.</DESCRIPTION>"
    L"<CAR_PERIOD_PRICE>231.00</CAR_PERIOD_PRICE></VEHICLE_DETAIL_AND_PRICE>"
    L"</VEHICLES></RESPONSE>";

// The columns are description, SIPP code, price, price with cancellation, promotion price and
// promotion price with cancellation, whatever the order of the elements in the answer.
TEST(CarRentalAnswer, CarListReadsExactElementsAndMarksMissingValues)
{
    const auto list = CCarRentalAnswer::ReadCarList(kCarList);
    ASSERT_TRUE(list.has_value());
    // The answer has "pmi"; the station is raised to upper case on reading.
    EXPECT_EQ(list->pickup, L"PMI");
    ASSERT_EQ(list->cars.size(), 2u);  // the vehicle without a description is no row
    // The price is not taken from the longer element that carries the cancellation price.
    EXPECT_EQ(list->cars[0], (SRentalCar{L"Opel Corsa", L"EDMR", L"189.00", L"204.00", L"169.00", L"184.00"}));
    // Missing elements become "-", and &amp; is decoded to a plain ampersand.
    EXPECT_EQ(list->cars[1], (SRentalCar{L"VW Golf & Co.", L"-", L"231.00", L"-", L"-", L"-"}));
    EXPECT_TRUE(list->partnerError.IsEmpty());
}

// Three results have to be told apart: no value for an answer that is no XML, a value with
// partnerError when the partner refuses, and a value with whatever cars could be read.
TEST(CarRentalAnswer, AnswersThatAreNoListOrNoXml)
{
    EXPECT_FALSE(CCarRentalAnswer::ReadCarList(L"<html>Wartung</html>").has_value());
    EXPECT_FALSE(CCarRentalAnswer::ReadCarList(L"").has_value());
    EXPECT_FALSE(CCarRentalAnswer::ReadConditions(L"Service unavailable").has_value());

    const auto refused =
        CCarRentalAnswer::ReadCarList(L"<?xml version='1.0'?><RESPONSE><ERROR>ACCESS DENIED</ERROR></RESPONSE>");
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->partnerError, L"ACCESS DENIED");
    EXPECT_TRUE(refused->cars.empty());

    // Cut or unclosed documents give what is whole and never read past the text.
    for (const wchar_t* broken : {L"<?xml?><VEHICLES><VEHICLE_DETAIL_AND_PRICE><DESCRIPTION>A",
             L"<?xml?><VEHICLES><VEHICLE_DETAIL_AND_PRICE><DESCRIPTION>A</DESCRIPTION>", L"<?xml?><PICKUP",
             L"<?xml?><DESCRIPTION>&#xFFFFFFFF;&#0;&#55296;</DESCRIPTION>"}) {
        // The last text refers to code points that stand for no character: one beyond the Unicode
        // range, zero, and 55296 (0xD800), a surrogate. They must not make the whole answer
        // unreadable.
        const auto list = CCarRentalAnswer::ReadCarList(broken);
        ASSERT_TRUE(list.has_value()) << broken;
    }
    const auto unclosed =
        CCarRentalAnswer::ReadCarList(L"<?xml?><VEHICLES><VEHICLE_DETAIL_AND_PRICE><DESCRIPTION>A</DESCRIPTION>");
    // The description is closed, the vehicle and the list around it are not; the car still counts
    // because its description is whole.
    ASSERT_EQ(unclosed->cars.size(), 1u);
    EXPECT_EQ(unclosed->cars[0].description, L"A");
}

// Type and text are joined by an empty line. CDATA is taken literally, so <21> survives as text,
// while &lt;ok&gt; outside of it is decoded.
TEST(CarRentalAnswer, ConditionsAreTypeInUpperCaseAndTextCut)
{
    const std::wstring answer =
        L"<?xml version='1.0'?><RESPONSE><SUPPLIER_CONDITION><TYP_OF_CONDITION>Mietbedingungen"
        L"</TYP_OF_CONDITION></SUPPLIER_CONDITION><CONDITION_TEXT><![CDATA[Alter <21>]]> &lt;ok&gt;"
        L"</CONDITION_TEXT></RESPONSE>";
    EXPECT_EQ(CCarRentalAnswer::ReadConditions(answer), CString(L"MIETBEDINGUNGEN\r\n\r\nAlter <21> <ok>"));

    // 20000 characters go in and exactly kMaxConditionText come out; without a condition type no
    // heading takes part in the length.
    const std::wstring longText = L"<?xml?><CONDITION_TEXT>" + std::wstring(20000, L'x') + L"</CONDITION_TEXT>";
    EXPECT_EQ(CCarRentalAnswer::ReadConditions(longText)->GetLength(), CCarRentalAnswer::kMaxConditionText);
}

TEST(CarRentalAnswer, PricesAreWrittenAsTheProgramWritesPrices)
{
    const SPriceStyle german{L"", L",-", L','};
    const SPriceStyle british{L"£", L"", L'.'};
    const struct
    {
        const wchar_t* partner;
        // A reference, so the two styles must be declared before the table and outlive it.
        const SPriceStyle& style;
        const wchar_t* shown;
    } cases[] = {
        {L"189.00", german, L"189,-"},
        {L"287.50", german, L"287,50"},
        {L"287.5", german, L"287,50"},
        {L" 0189 ", german, L"189,-"},
        {L"231", german, L"231,-"},
        {L"189.00", british, L"£189"},
        {L"287.50", british, L"£287.50"},
        // What is no plain amount stays as the partner sent it.
        {L"-", german, L"-"},
        {L"auf Anfrage", german, L"auf Anfrage"},
        {L"12.345.00", german, L"12.345.00"},
        {L"189.", german, L"189."},
        {L"99999999999", german, L"99999999999"},
        {L"", german, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCarRentalAnswer::PriceText(c.partner, c.style), CString(c.shown)) << c.partner;
}

// Values are percent-encoded as UTF-8 so that their own & and = cannot start a new parameter:
// "PMI&X=1 ä" stays one PICKUP value. TO_DATE is the start plus the days, 30.12.2026 + 7 =
// 06.01.2027.
TEST(CarRentalRequest, PathsEncodeEveryValueAndTheLogNeverSeesThePassword)
{
    SCarRentalQuery query{L"40711", L"k7w2&q9=", L"PMI&X=1 ä", Day(30, 12, 2026), 7};
    const CString list = CCarRentalRequest::CarListPath(query);
    EXPECT_EQ(list,
        L"/opencar/XML/startxml.asp?AGENT_REF=40711&PASSWORD=k7w2%26q9%3D&ACTION=car_list_info&DISPLAY_LANGUAGE=GR"
        L"&COUNTRY_OF_ORIGIN=GER&FROM_TIME=10:00&FROM_DATE=30.12.2026&TO_DATE=06.01.2027&PICKUP=PMI%26X%3D1%20%C3%A4");
    // The conditions depend on the station alone: time and dates are left out.
    EXPECT_EQ(CCarRentalRequest::ConditionsPath(query),
        L"/opencar/XML/startxml.asp?AGENT_REF=40711&PASSWORD=k7w2%26q9%3D&ACTION=regional_conditions"
        L"&DISPLAY_LANGUAGE=GR&COUNTRY_OF_ORIGIN=GER&PICKUP=PMI%26X%3D1%20%C3%A4");
    // The password is replaced up to the next &. That covers all of it, because an & inside the
    // password is already written as %26.
    const CString logged = CCarRentalRequest::Redacted(list);
    EXPECT_EQ(logged.Find(L"k7w2"), -1);
    EXPECT_NE(logged.Find(L"PASSWORD=***&ACTION=car_list_info"), -1);

    // The station is cut to the field's 30 characters.
    query.station = CString(std::wstring(40, L'A'));
    // Thirty letters would also be found in an uncut station of 40; together with the search for
    // 31 the pair fixes the length at exactly 30.
    EXPECT_NE(CCarRentalRequest::ConditionsPath(query).Find(L"PICKUP=" + CString(std::wstring(30, L'A'))), -1);
    EXPECT_EQ(CCarRentalRequest::ConditionsPath(query).Find(CString(std::wstring(31, L'A'))), -1);
}

// An agency missing from the table must not borrow another one's access data: 300 yields empty
// texts, not the first or last row.
TEST(CarRentalRequest, AgencyWithoutAccessRowSendsEmptyValues)
{
    const std::vector<SCarRentalAccount> accounts{{100, L"11111", L"a"}, {200, L"22222", L"b"}};
    EXPECT_EQ(CCarRentalRequest::AccountOf(accounts, 200).agentRef, L"22222");
    const SCarRentalAccount none = CCarRentalRequest::AccountOf(accounts, 300);
    EXPECT_TRUE(none.agentRef.IsEmpty());
    EXPECT_TRUE(none.password.IsEmpty());
}

// The field is read as day and month with an optional year of two or four digits. Today is 18
// December 2026, so a month before December moves to 2027, even when 2026 was typed as in
// 15.03.2026. Validity is judged after that move, which is why "2902" fails while 29022028 passes.
TEST(CarRentalBooking, StartDateField)
{
    const std::tm today = Day(18, 12, 2026);
    struct Case
    {
        const wchar_t* field;
        CCarRentalBooking::EStartDate result;
        // Compared for valid rows only; the others carry zeros.
        int day, month, year;
    };
    using E = CCarRentalBooking::EStartDate;
    const Case cases[] = {
        {L"0107", E::Valid, 1, 7, 2027},       // July lies behind December: next year
        {L"2012", E::Valid, 20, 12, 2026},     // the current month stays
        {L"01.07.27", E::Valid, 1, 7, 2027},   // dots are dropped, "27" becomes 2027
        {L" 310128 ", E::Valid, 31, 1, 2028},  // trimmed
        {L"15.03.2026", E::Valid, 15, 3, 2027}, {L"29022028", E::Valid, 29, 2, 2028}, {L"", E::Empty, 0, 0, 0},
        {L"   ", E::Empty, 0, 0, 0}, {L"3102", E::Invalid, 0, 0, 0}, {L"0113", E::Invalid, 0, 0, 0},
        {L"ab0726", E::Invalid, 0, 0, 0}, {L"1234567", E::Invalid, 0, 0, 0},
        {L"2902", E::Invalid, 0, 0, 0},  // 29 February 2027 does not exist
    };
    for (const Case& c : cases) {
        // Starts from a date that no row expects, so a result that was not written shows up.
        std::tm date = Day(1, 1, 2000);
        EXPECT_EQ(CCarRentalBooking::ReadStartDate(c.field, today, date), c.result) << c.field;
        if (c.result == E::Valid) {
            EXPECT_EQ(date.tm_mday, c.day) << c.field;
            EXPECT_EQ(date.tm_mon + 1, c.month) << c.field;
            EXPECT_EQ(date.tm_year + 1900, c.year) << c.field;
        }
    }
}

// The sign runs against the step: -1 raises the number of days and 1 lowers it. The result is held
// between 3 and 365, so a 2 from outside lands on 3 and 365 cannot grow.
TEST(CarRentalBooking, DaysStepStaysWithinThreeAndAYear)
{
    EXPECT_EQ(CCarRentalBooking::StepDays(2, -1), 3);
    EXPECT_EQ(CCarRentalBooking::StepDays(7, -1), 8);
    EXPECT_EQ(CCarRentalBooking::StepDays(7, 1), 6);
    EXPECT_EQ(CCarRentalBooking::StepDays(365, -1), 365);
}

// The partner's mask gets station and car group as one word in upper case: PMI and edmr give
// PMIEDMR. The return date is start plus days across the year's end, 28.12.26 + 7 = 04.01.27.
TEST(CarRentalBooking, BookingDocumentByteForByte)
{
    EXPECT_EQ(CCarRentalBooking::BookingXml(L"2", L"PMI", L"edmr", Day(28, 12, 2026), 7),
        L"<?xml version='1.0' encoding='ISO-8859-1'?><MERLIN><TourOperator>HOLI</TourOperator><Action>BA</Action>"
        L"<NumberOfPersons>2</NumberOfPersons><ServicesBlock mode='set'><Data><Row><Request>MW</Request>"
        L"<Service>PMIEDMR</Service><Accomodation>1000</Accomodation><DateOfDeparture>281226</DateOfDeparture>"
        L"<DateOfReturn>040127</DateOfReturn></Row><Row><Request>T</Request><Service>APT XX000</Service></Row>"
        L"</Data></ServicesBlock></MERLIN>");
    // Without a chosen car the group is "XX"; the typed station cannot break the document.
    const CString xml = CCarRentalBooking::BookingXml(L"1", L"A<B>&'C", L"", Day(1, 3, 2026), 3);
    // All four special characters of the station arrive escaped, the apostrophe as &#039;,
    // followed directly by the group XX.
    EXPECT_NE(xml.Find(L"<Service>A&lt;B&gt;&amp;&#039;CXX</Service>"), -1) << xml.GetString();
    EXPECT_NE(xml.Find(L"<DateOfReturn>040326</DateOfReturn>"), -1);
}

TEST(CarRentalBooking, ReturnDayCountsCalendarDaysAcrossDaylightSaving)
{
    // 25 October 2026 has 25 hours in Central Europe; seven days later is still 1 November.
    EXPECT_EQ(CCarRentalBooking::ShortDate(Day(25, 10, 2026), 7), L"011126");
    // The opposite case: in Central Europe 29 March 2026 has 23 hours, and one day later must be
    // 30 March, not 31 March or still the 29th.
    EXPECT_EQ(CCarRentalBooking::ShortDate(Day(29, 3, 2026), 1), L"300326");
}

}  // namespace
