/*
 * Checks how the text answer to a one-way flight search turns into grid rows. FlightRecord builds
 * the lines of one record, OneRow or the test itself puts a count line in front, and
 * ReadOneWayAnswer reads the whole under a set of market rules; the tests then compare cells, tips
 * and the form of the answer. Two further tests look at the vacancy status of a row and at the
 * entry a marked row is carried over with. The tests share a fixture that sets language and time
 * zone for the whole process and puts the time zone back afterwards.
 */
#include "grids/OneWayAnswer.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/AppStrings.h"
#include "grids/SelectedOffer.h"
#include "offers/OfferRecord.h"

namespace {

using namespace OneWayCol;

// 2027-06-01 08:15 UTC, a Tuesday.
constexpr const wchar_t* kDeparture = L"1811838900";

// A 20-line record: the usual FRA -> PMI flight unless a line is overridden.
std::wstring FlightRecord(const std::wstring& key, const std::vector<std::pair<int, std::wstring>>& overrides = {})
{
    // The record starts as ONEWAY_RECORD_LINES empty lines, so a line that is not set below still
    // takes up its place and the lines after it keep their index.
    std::vector<std::wstring> lines(ONEWAY_RECORD_LINES);
    lines[OneWayLine::Key] = key;
    lines[OneWayLine::Departure] = kDeparture;
    lines[OneWayLine::DepartureAirport] = L"FRA";
    lines[OneWayLine::TourOperator] = L"AIR";
    lines[OneWayLine::Price] = L"129";
    lines[OneWayLine::Flags] = L"3";
    lines[OneWayLine::Times] = L"01.06. 08:15 - 10:40|AB1234";
    lines[OneWayLine::Codes] = L"XQ77;AIR";
    lines[OneWayLine::Percent] = L"87";
    lines[OneWayLine::Marked] = L"0";
    lines[OneWayLine::DestinationAirport] = L"PMI";
    // Overrides come after the defaults and so replace them. The index is not checked, so an
    // override must name a line from 0 to ONEWAY_RECORD_LINES - 1.
    for (const auto& [line, value] : overrides)
        lines[static_cast<std::size_t>(line)] = value;
    std::wstring text;
    // The last line ends in a line break too, which lets a test put one record directly behind
    // another.
    for (const std::wstring& line : lines)
        text += line + L"\n";
    return text;
}

// Leaves convertPrice alone, so 129 is shown as "129,-". A code other than the two known ones gets
// an empty name, which DestinationFollowsTheRecords relies on for QQQ.
SOneWayRules GermanMarket()
{
    SOneWayRules rules;
    rules.priceSuffix = L",-";
    rules.airportName = [](const CString& code) {
        if (code == L"FRA")
            return CString(L"Frankfurt");
        if (code == L"PMI")
            return CString(L"Palma de Mallorca");
        return CString();
    };
    return rules;
}

// The dates of the rows are local time, so without a fixed TZ the expected texts would depend on
// the machine that runs the tests.
class OneWayAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
        const char* tz = std::getenv("TZ");
        // The value is copied before setenv, because the pointer from getenv may no longer be
        // valid once the environment changes.
        m_formerTz = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // Makes the C library take up the new TZ at once; localtime_r, for one, need not look at
        // the variable again by itself.
        tzset();
    }
    void TearDown() override
    {
        // An unset TZ and an empty one mean different things to the C library, so the optional
        // keeps the two apart and each is restored as it was.
        if (m_formerTz)
            setenv("TZ", m_formerTz->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // The row of a one-record answer, with the answer its texts point into.
    struct SOneRow
    {
        SOneWayAnswer answer;
        SOneWayRow row;
    };
    // Reads the record behind a count line of 1. The two empty texts mean that no destination is
    // known from an earlier answer.
    static SOneRow OneRow(const std::wstring& record, const SOneWayRules& rules = GermanMarket())
    {
        SOneRow one{ReadOneWayAnswer(CString(L"1\n" + record), rules, L"", L""), {}};
        // This has to be an EXPECT: the ASSERT macros return without a value and cannot be used in
        // a function that returns one. The check below then keeps front() away from an empty
        // vector.
        EXPECT_EQ(1u, one.answer.records.size());
        if (!one.answer.records.empty())
            one.row = one.answer.records.front();
        return one;
    }

private:
    std::optional<std::string> m_formerTz;
};

TEST_F(OneWayAnswerTest, RecordBecomesTheRowCells)
{
    // The pair stays in a local variable because row refers into it and the row's texts point into
    // its answer.
    const SOneRow rowOne = OneRow(FlightRecord(L"4711"));
    const SOneWayRow& row = rowOne.row;
    // The texts stand in the order of the column enumeration. A new column needs its text here, or
    // the array ends in a null pointer that the loop would compare with a string.
    const std::array<const wchar_t*, Count> expected = {L"4711", L"O", L"AB1234", L"AIR", L"FRA", L"PMI", L"Tue",
        L"01.06.27", L"08:15", L"10:40", L"129,-", L"87", L"129"};
    // Std() gives a std::wstring, so the texts are compared and not the pointers. Date and weekday
    // come from the departure seconds, the two clock times from the times line.
    for (int col = 0; col < Count; ++col)
        EXPECT_EQ(expected[static_cast<std::size_t>(col)], row.cells[static_cast<std::size_t>(col)].Std()) << col;
    EXPECT_EQ(L"Frankfurt", row.fromTip.Std());
    EXPECT_EQ(L"Palma de Mallorca", row.destinationName.Std());
    EXPECT_EQ(L"Flug ist noch frei", row.bookedOutTip.Std());
    EXPECT_FALSE(row.marked);
}

// The flight number is taken from behind the '|' of the times line, else from before the ';' of
// the codes line, else it is "-". With ";AIR" the part before the ';' is empty, so that case ends
// at "-" as well. An empty times line gives "-" for both times.
TEST_F(OneWayAnswerTest, FlightNumberAndTimesFallBack)
{
    struct Case
    {
        const wchar_t* name;
        std::wstring times;
        std::wstring codes;
        const wchar_t* flightNo;
        const wchar_t* departs;
        const wchar_t* arrives;
    };
    const Case cases[] = {
        {L"times and number", L"01.06. 06:05 - 09:30|XY9", L"ZZ1;AIR", L"XY9", L"06:05", L"09:30"},
        {L"no times: number of line 16", L"", L"ZZ1;AIR", L"ZZ1", L"-", L"-"},
        {L"neither", L"", L"", L"-", L"-", L"-"},
        {L"line 16 empty before ';'", L"", L";AIR", L"-", L"-", L"-"},
        {L"times without number", L"01.06. 06:05 - 09:30", L"ZZ1;AIR", L"ZZ1", L"06:05", L"09:30"},
    };
    for (const Case& c : cases) {
        const SOneRow rowOne = OneRow(FlightRecord(L"1", {{OneWayLine::Times, c.times}, {OneWayLine::Codes, c.codes}}));
        const SOneWayRow& row = rowOne.row;
        EXPECT_EQ(c.flightNo, row.cells[FlightNo].Std()) << c.name;
        EXPECT_EQ(c.departs, row.cells[Departs].Std()) << c.name;
        EXPECT_EQ(c.arrives, row.cells[Arrives].Std()) << c.name;
    }
}

// The schedule is cut at single blanks: the second piece is the departure and the fourth the
// arrival. A piece that is not there gives an empty cell, unlike the "-" of a times line that is
// empty as a whole.
TEST_F(OneWayAnswerTest, TimesLineSplitsAtItsBarsAndBlanks)
{
    struct Case
    {
        const wchar_t* times;
        const wchar_t* flightNo;
        const wchar_t* departs;
        const wchar_t* arrives;
    };
    // In "01.06. 06:05 - 09:30" the pieces are date, departure, dash and arrival. " 06:05  09:30"
    // begins with a blank and has two in the middle, so its pieces are "", "06:05", "" and
    // "09:30", and both times are still found. In "x y z" there is no fourth piece, so the arrival
    // stays empty.
    const Case cases[] = {
        // A second '|' takes the general replacement of "|<number>" in the whole line.
        {L"01.06. 06:05 - 09:30|XY9|extra", L"XY9", L"06:05", L"09:30|extra"},
        {L"01.06. 06:05 - 09:30||", L"ZZ1", L"06:05", L"09:30"},
        // Blanks after the '|' belong to the number, not to the schedule.
        {L"01.06. 06:05|XY 9", L"XY 9", L"06:05", L""},
        {L"06:05|XY9", L"XY9", L"", L""},
        {L"|XY9", L"XY9", L"", L""},
        {L"01.06. 06:05 - 09:30|", L"ZZ1", L"06:05", L"09:30"},
        {L"a b c d e f|N", L"N", L"b", L"d"},
        {L"x y z", L"ZZ1", L"y", L""},
        {L"x y z w", L"ZZ1", L"y", L"w"},
        {L" 06:05  09:30", L"ZZ1", L"06:05", L"09:30"},
    };
    for (const Case& c : cases) {
        const SOneRow rowOne =
            OneRow(FlightRecord(L"1", {{OneWayLine::Times, c.times}, {OneWayLine::Codes, L"ZZ1;AIR"}}));
        const SOneWayRow& row = rowOne.row;
        EXPECT_EQ(c.flightNo, row.cells[FlightNo].Std()) << c.times;
        EXPECT_EQ(c.departs, row.cells[Departs].Std()) << c.times;
        EXPECT_EQ(c.arrives, row.cells[Arrives].Std()) << c.times;
    }
}

// Leading blanks and a plus sign are dropped, reading stops at the first character that is no
// digit, and a line without a number counts as 0. A number too large for an int becomes
// 2147483647.
TEST_F(OneWayAnswerTest, PercentIsTheNumberOfItsLine)
{
    struct Case
    {
        const wchar_t* line;
        const wchar_t* shown;
    };
    const Case cases[] = {{L"87", L"87"}, {L"0", L"0"}, {L"087", L"87"}, {L"-5", L"-5"}, {L"+7", L"7"}, {L" 42", L"42"},
        {L"42 %", L"42"}, {L"", L"0"}, {L"abc", L"0"}, {L"1234567890", L"1234567890"}, {L"4294967296", L"2147483647"}};
    // All in one answer: each row has its own text, none is left from the row before.
    std::wstring text = L"11\n";
    // The count line above must equal the number of cases: with a new case and the old count the
    // last record would not be read, and the size check below would fail.
    for (const Case& c : cases)
        text += FlightRecord(L"1", {{OneWayLine::Percent, c.line}});
    const SOneWayAnswer answer = ReadOneWayAnswer(CString(text), GermanMarket(), L"", L"");
    // An ASSERT, because the loop uses the index of a case for the record as well.
    ASSERT_EQ(std::size(cases), answer.records.size());
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].shown, answer.records[i].cells[Percent].Std()) << cases[i].line;
}

// Flags and mark are independent of each other. Flags 5 and 4 contain the bit of value 4 and give
// "X"; 3 and an empty line do not and give "O". Of the mark texts tried here, "1" marks the row,
// while "0", "2" and an empty line do not.
TEST_F(OneWayAnswerTest, FlagsAndMarkOfARow)
{
    struct Case
    {
        const wchar_t* flags;
        const wchar_t* marked;
        const wchar_t* letter;
        const wchar_t* tip;
        bool isMarked;
    };
    const Case cases[] = {
        {L"5", L"1", L"X", L"Flug ist ausgebucht", true},
        {L"3", L"0", L"O", L"Flug ist noch frei", false},
        {L"4", L"", L"X", L"Flug ist ausgebucht", false},
        {L"", L"2", L"O", L"Flug ist noch frei", false},
    };
    for (const Case& c : cases) {
        const SOneRow rowOne =
            OneRow(FlightRecord(L"1", {{OneWayLine::Flags, c.flags}, {OneWayLine::Marked, c.marked}}));
        const SOneWayRow& row = rowOne.row;
        EXPECT_EQ(c.letter, row.cells[BookedOut].Std()) << c.flags;
        EXPECT_EQ(c.tip, row.bookedOutTip.Std()) << c.flags;
        EXPECT_EQ(c.isMarked, row.marked) << c.marked;
    }
}

// PlainPrice holds the price without prefix or suffix, but after conversion.
TEST_F(OneWayAnswerTest, PriceTakesTheMarketsAffixesAndFactor)
{
    // These rules set a prefix and nothing else, so no suffix appears.
    SOneWayRules gb;
    gb.pricePrefix = L"£";
    const SOneRow britishOne = OneRow(FlightRecord(L"1"), gb);
    const SOneWayRow& british = britishOne.row;
    EXPECT_EQ(L"£129", british.cells[Price].Std());
    EXPECT_EQ(L"129", british.cells[PlainPrice].Std());

    SOneWayRules converted = GermanMarket();
    // Appending a "0" makes the conversion visible in the text: 129 becomes 1290, and the suffix
    // is added after that. Had the suffix come first, the cell would read "129,-0".
    converted.convertPrice = [](const CString& price) { return price + L"0"; };
    const SOneRow rowOne = OneRow(FlightRecord(L"1"), converted);
    const SOneWayRow& row = rowOne.row;
    EXPECT_EQ(L"1290,-", row.cells[Price].Std());
    EXPECT_EQ(L"1290", row.cells[PlainPrice].Std());
}

// A count of 0 or less is no result, even if a record follows as in the case of -2. A positive
// count needs at least one record, and a first line that is no number makes the answer unreadable
// although a complete record stands behind it.
TEST_F(OneWayAnswerTest, RowsAreTheCountCappedByTheRecordsAndThePage)
{
    struct Case
    {
        const wchar_t* name;
        std::wstring text;
        EResultAnswer form;
        int rowCount;
    };
    const Case cases[] = {
        {L"empty answer", L"", EResultAnswer::NoResult, 0},
        {L"cancelled", L"CANCELED", EResultAnswer::Cancelled, 0},
        {L"count 0", L"0\n", EResultAnswer::NoResult, 0},
        {L"negative count", L"-2\n" + FlightRecord(L"1"), EResultAnswer::NoResult, 0},
        // A count beyond the records leaves no empty row to choose.
        {L"count 3, two records", L"3\n" + FlightRecord(L"1") + FlightRecord(L"2"), EResultAnswer::Rows, 2},
        {L"count 1, two records", L"1\n" + FlightRecord(L"1") + FlightRecord(L"2"), EResultAnswer::Rows, 1},
        {L"count beyond the page", L"99999\n" + FlightRecord(L"1"), EResultAnswer::Rows, 1},
        {L"server error", L"ERROR:0003 Wartung", EResultAnswer::ServerError, 0},
        {L"no count line", L"<html>502</html>\n" + FlightRecord(L"1"), EResultAnswer::Unreadable, 0},
        {L"count without records", L"4\n", EResultAnswer::Unreadable, 0},
    };
    for (const Case& c : cases) {
        const SOneWayAnswer answer = ReadOneWayAnswer(CString(c.text), GermanMarket(), L"", L"");
        EXPECT_EQ(c.form, answer.form) << c.name;
        EXPECT_EQ(c.rowCount, answer.rowCount) << c.name;
        // rowCount and the number of records must agree, since a row without a record would have
        // nothing to show.
        EXPECT_EQ(static_cast<std::size_t>(c.rowCount), answer.records.size()) << c.name;
    }
}

TEST_F(OneWayAnswerTest, DatesFollowTheLocalTimeOfEveryRecord)
{
    // Two records a day apart across a year's end, and one before 2000: each gets its own
    // weekday and date (the reader converts each departure once).
    setenv("TZ", "Europe/Berlin", 1);
    // Berlin is one hour ahead of UTC in winter. In UTC the first two departures would both fall
    // on 31 December, so this zone is what puts the change of year between them. TearDown restores
    // the former zone.
    tzset();
    // The order is deliberately not by time: records 2 and 4 fall on the same day with one from
    // 1999 in between, so a date carried over from the row before would show up as a wrong cell.
    const std::wstring text = L"5\n" + FlightRecord(L"1", {{OneWayLine::Departure, L"1830293999"}}) +
        FlightRecord(L"2", {{OneWayLine::Departure, L"1830294000"}}) +
        FlightRecord(L"3", {{OneWayLine::Departure, L"915148800"}}) +
        FlightRecord(L"4", {{OneWayLine::Departure, L"1830330000"}}) +
        FlightRecord(L"5", {{OneWayLine::Departure, L"1830416400"}});
    const SOneWayAnswer answer = ReadOneWayAnswer(CString(text), GermanMarket(), L"", L"");
    ASSERT_EQ(5u, answer.records.size());
    // 2028-01-01 10:00 after its midnight, then the next day at 10:00.
    EXPECT_EQ(L"01.01.28", answer.records[3].cells[Date].Std());
    EXPECT_EQ(L"02.01.28", answer.records[4].cells[Date].Std());
    EXPECT_EQ(LocalDateText(1830416400, L"%a"), answer.records[4].cells[Weekday]);
    // 2027-12-31 23:59:59 and 2028-01-01 00:00:00 in Berlin; 1999-01-01 01:00 in Berlin.
    EXPECT_EQ(L"31.12.27", answer.records[0].cells[Date].Std());
    EXPECT_EQ(L"01.01.28", answer.records[1].cells[Date].Std());
    EXPECT_EQ(L"01.01.99", answer.records[2].cells[Date].Std());
    EXPECT_EQ(LocalDateText(1830293999, L"%a"), answer.records[0].cells[Weekday]);
    EXPECT_EQ(LocalDateText(1830294000, L"%a"), answer.records[1].cells[Weekday]);
    // The weekdays above are compared with LocalDateText and not with fixed names. This check adds
    // that the two sides of midnight really differ.
    EXPECT_NE(answer.records[0].cells[Weekday], answer.records[1].cells[Weekday]);
}

TEST_F(OneWayAnswerTest, CutRecordKeepsItsLinesAndLeavesTheRestEmpty)
{
    // The second record ends after its flags: its later lines are empty, not the next record's.
    std::wstring cut = FlightRecord(L"2");
    // Each turn moves pos behind the next line break, so after Flags + 1 turns it stands right
    // behind the flags line. The full record has more lines than that, so find succeeds each time.
    std::size_t pos = 0;
    for (int line = 0; line <= OneWayLine::Flags; ++line)
        pos = cut.find(L'\n', pos) + 1;
    const SOneWayAnswer answer =
        ReadOneWayAnswer(CString(L"2\n" + FlightRecord(L"1") + cut.substr(0, pos)), GermanMarket(), L"", L"");
    ASSERT_EQ(2u, answer.records.size());
    EXPECT_EQ(L"2", answer.records[1].cells[Key].Std());
    // Times and codes are both missing, so the flight number falls back to "-", whereas the
    // destination code has no such fallback and stays empty.
    EXPECT_EQ(L"-", answer.records[1].cells[FlightNo].Std());
    EXPECT_EQ(L"", answer.records[1].cells[To].Std());
}

TEST_F(OneWayAnswerTest, DestinationFollowsTheRecords)
{
    const CString text(L"2\n" + FlightRecord(L"1") + FlightRecord(L"2", {{OneWayLine::DestinationAirport, L"QQQ"}}));
    // The last two arguments are the code and name the grid had before. Record 1 has the same code
    // and keeps "Palma", not the "Palma de Mallorca" of the lookup. After reading, the answer
    // carries the code and name of the last record.
    const SOneWayAnswer answer = ReadOneWayAnswer(text, GermanMarket(), L"PMI", L"Palma");
    ASSERT_EQ(2u, answer.records.size());
    // The same code keeps the name the grid had; a new code takes its own name (none known).
    EXPECT_EQ(L"Palma", answer.records[0].destinationName.Std());
    EXPECT_EQ(L"", answer.records[1].destinationName.Std());
    EXPECT_EQ(L"QQQ", answer.destinationCode.Std());
    EXPECT_EQ(L"", answer.destinationName.Std());
}

// The number before the '_' is the status, or -1 if there is none. Behind it stand prices and then
// the currency, separated by ';', and the first price counts: "9_120;95;EUR" gives 120. A price of
// 0 is treated as none, and status 7 shows none although its text contains one.
TEST_F(OneWayAnswerTest, VacancyStatusOfARow)
{
    struct Case
    {
        const wchar_t* text;
        int status;
        bool free;
        bool provisional;
        std::optional<int> price;
    };
    const Case cases[] = {
        {L"0_", 0, true, false, std::nullopt},
        {L"6_", 6, false, true, std::nullopt},
        {L"10_", 10, false, true, std::nullopt},
        {L"9_120;95;EUR", 9, false, false, 120},
        {L"9_95;EUR", 9, false, false, 95},
        {L"9_0;EUR", 9, false, false, std::nullopt},
        {L"9_", 9, false, false, std::nullopt},
        {L"9_120", 9, false, false, std::nullopt},  // no currency: no prices
        {L"7_120;EUR", 7, false, false, std::nullopt},
        {L"_120;EUR", -1, false, false, std::nullopt},  // no status at all
        {L"", -1, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const SOneWayStatus status = ReadOneWayStatus(c.text);
        EXPECT_EQ(c.status, status.status) << c.text;
        EXPECT_EQ(c.free, status.free) << c.text;
        EXPECT_EQ(c.provisional, status.provisional) << c.text;
        EXPECT_EQ(c.price, status.price) << c.text;
    }
}

TEST_F(OneWayAnswerTest, ServiceCenterEntryOfAMarkedRow)
{
    COfferRecord record;
    record.vera = L"AIR";
    record.veralang = L"Air|Line";
    record.datum = L"01.06.27";
    record.wochentag = L"Di";
    record.dauer = L"0";
    record.hfl = L"FRA";
    record.hfl_lang = L"Frankfurt";
    record.prices.price = 129;
    record.prices.currency = L"EUR";
    // Overwrites the fields that tell a one-way flight from other offers; the fields set above are
    // still found in the record of the transfer row below.
    MarkAsOneWayOffer(record);
    EXPECT_EQ(L"OneWay", record.hotelname.Std());
    EXPECT_EQ(652, record.port);

    // The row carries the record whole: no character of its texts can split or shift it.
    const SServiceCenterOfferCells cells{L"A#B", L"x~y", L"FRA", L"129,-"};
    // The 2 becomes the number in front of the name, and "4711" is both the row's code and the
    // OfferID of the record it carries. The last argument decides whether the departure airport is
    // named: true adds "ab FRA", false leaves it out.
    const SCTransferRow row = OneWayTransferRow(2, L"4711", cells, record, true);
    EXPECT_EQ(L"2) A#B am x~y ab FRA für 129,-", row.name.Std());
    EXPECT_EQ(L"4711", row.code.Std());
    EXPECT_EQ(L"4711", row.record.OfferID.Std());
    EXPECT_EQ(L"Air|Line", row.record.veralang.Std());
    EXPECT_EQ(L"OneWay", row.record.hotelname.Std());
    EXPECT_EQ(129, row.record.prices.price);
    EXPECT_EQ(L"1) A#B am x~y für 129,-", OneWayTransferRow(1, L"1", cells, record, false).name.Std());
}

}  // namespace
