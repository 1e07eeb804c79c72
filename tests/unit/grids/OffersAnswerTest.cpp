/*
 * Feeds hand-built texts and field values to the offers-answer parser and to the builders that
 * turn single fields into grid cells. The text helpers write one field per line, so a test joins
 * an optional header block, a count line and the records, and hands the result to
 * ParseOffersAnswer. With null rules the text starts at the count line; with rules the parser
 * expects the sixteen lines and the choice lists first. The later tests skip the parser and run
 * tables of cases straight through the status, remarks, transfer, percent and code builders. The
 * fixture selects German before each test because the expected tooltips are German texts.
 */
#include "grids/OffersAnswer.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/AppStrings.h"

namespace {

// Line i of a record holds "<record>:<i>" unless overridden, so every line shows where it went.
std::wstring OfferRecordText(int record, const std::vector<std::pair<int, std::wstring>>& overrides = {})
{
    std::wstring text;
    for (int line = 0; line < OFFER_RECORD_LINES; ++line) {
        std::wstring value = std::to_wstring(record) + L":" + std::to_wstring(line);
        // An override replaces the text of its line but not the line itself, so the record keeps
        // OFFER_RECORD_LINES lines and a record appended after it still starts where the parser
        // looks for it. If two overrides name the same index, the later one wins.
        for (const auto& [index, replacement] : overrides)
            if (index == line)
                value = replacement;
        text += value + L"\n";
    }
    return text;
}

// The lines h0 to h15 that stand before the choice lists in a header block. Their texts differ, so
// a test can cut the block at a chosen line by searching for it.
std::wstring SixteenLines()
{
    std::wstring text;
    for (int line = 0; line < 16; ++line)
        text += L"h" + std::to_wstring(line) + L"\n";
    return text;
}

// Room bits and meal bits become codes by a table of the test; operators known: all but "ZZZ".
SOffersHeaderRules TestRules()
{
    SOffersHeaderRules rules;
    // Bits 1 and 0x100001 share the code DZ. The second is 1048577 in decimal, as the room list
    // below writes it, so two sent values lead to one code.
    rules.roomCode = [](DWORD bits) { return bits == 1 || bits == 0x100001 ? CString(L"DZ") : CString(L"EZ"); };
    // Bit 4 gives HP and bit 8 falls through to AI, so the sent order 4, 8 is the reverse of the
    // alphabetical order of the codes.
    rules.mealCode = [](int bit) { return bit == 4 ? CString(L"HP") : CString(L"AI"); };
    rules.knowsOperator = [](const CString& code) { return code != L"ZZZ"; };
    return rules;
}

// A list opens with its number of entries, followed by one entry a line with the value before the
// first semicolon. The number must match the lines below it, or the parser would take the next
// list's count for an entry. Entries are out of order so that sorting shows.
const std::wstring kHeaderLists = L"3\nPMI;4\nFRA;2\nMUC1;1\n"                 // airports, first three characters
                                  L"2\nx\ny\n"                                 // not used
                                  L"3\n14;1\n7;2\n10;1\n"                      // durations, numeric order
                                  L"3\n1;2\n1048577;1\n2;1\n"                  // rooms: two bit values with code DZ
                                  L"2\n4;1\n8;1\n"                             // meals
                                  L"4\nTUI;3;1\nZZZ;1;1\nFTI;2;0\nALL;1;1\n";  // operators

class OffersAnswerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetAppStringFolder(std::filesystem::path(VEL_SOURCE_DIR) / "res" / "strings");
        SetAppLanguage(AppLanguage::German);
    }
};

TEST_F(OffersAnswerTest, EveryLineOfARecordStaysInItsPlace)
{
    // The second record is the one checked below, because a parser that took a line too many or
    // too few per record would still read the first one correctly. The text is kept in a variable
    // because the records are views into it.
    const CString text(L"2\n" + OfferRecordText(1) + OfferRecordText(2));
    const SOffersAnswer answer = ParseOffersAnswer(text, nullptr, 200);
    ASSERT_EQ(2u, answer.records.size());
    for (int line = 0; line < OFFER_RECORD_LINES; ++line)
        EXPECT_EQ(L"2:" + std::to_wstring(line), OfferField(answer.records[1], line).Std()) << line;
}

TEST_F(OffersAnswerTest, RowsAreTheSmallestOfCountRecordsAndPage)
{
    struct Case
    {
        std::wstring count;
        int records;
        int pageSize;
        std::size_t rows;
    };
    // The count line, the records present and the page size each set the limit once: 5 announced
    // with 2 present gives 2, 2 announced with 4 present gives 2, and 4 with a page of 3 gives 3.
    // A count of 99999999 over three records still gives three. Zero, a negative count and text
    // that is no number give no rows.
    for (const Case& c :
        {Case{L"3", 3, 200, 3}, Case{L"5", 2, 200, 2}, Case{L"2", 4, 200, 2}, Case{L"99999999", 3, 200, 3},
            Case{L"4", 4, 3, 3}, Case{L"0", 2, 200, 0}, Case{L"-1", 2, 200, 0}, Case{L"abc", 2, 200, 0}}) {
        std::wstring text = c.count + L"\n";
        for (int record = 1; record <= c.records; ++record)
            text += OfferRecordText(record);
        EXPECT_EQ(c.rows, ParseOffersAnswer(CString(text), nullptr, c.pageSize).records.size()) << c.count;
    }
    // A record cut off at the end keeps its missing lines empty.
    const std::wstring cut = L"1\n" + OfferRecordText(1).substr(0, 20);
    const SOffersAnswer answer = ParseOffersAnswer(CString(cut), nullptr, 200);
    ASSERT_EQ(1u, answer.records.size());
    EXPECT_TRUE(answer.records[0][OfferLine::DestinationAirport].empty());
}

TEST_F(OffersAnswerTest, HeaderBlockGivesTheChoiceLists)
{
    const SOffersHeaderRules rules = TestRules();
    const CString text(SixteenLines() + kHeaderLists + L"1\n" + OfferRecordText(1));
    const SOffersAnswer answer = ParseOffersAnswer(text, &rules, 200);
    ASSERT_TRUE(answer.header.has_value());
    EXPECT_FALSE(answer.headerIncomplete);
    const SOffersHeaderBlock& block = *answer.header;
    // Airports are cut to three characters, so MUC1 becomes MUC, and then sorted.
    EXPECT_EQ((std::vector<CString>{L"FRA", L"MUC", L"PMI"}), block.airports);
    // Sorted as numbers: as text, 10 and 14 would come before 7.
    EXPECT_EQ((std::vector<CString>{L"7", L"10", L"14"}), block.durations);
    EXPECT_EQ((std::vector<CString>{L"DZ", L"EZ"}), block.rooms) << "DZ of two bit values listed once";
    EXPECT_EQ((std::vector<CString>{L"AI", L"HP"}), block.meals);
    EXPECT_EQ((std::vector<CString>{L"ALL", L"TUI"}), block.operators) << "FTI ends in 0, ZZZ is unknown";
    ASSERT_EQ(1u, answer.records.size());
    // Reading 1:0 here shows that the parser used up exactly the header block and the count line;
    // one line off and the field would hold something else.
    EXPECT_EQ(L"1:0", OfferField(answer.records[0], 0));
}

TEST_F(OffersAnswerTest, AnIncompleteHeaderBlockGivesNoRows)
{
    const SOffersHeaderRules rules = TestRules();
    std::wstring fifteen = SixteenLines();
    // Cutting at the start of h15 leaves h0 to h14, one line short of the sixteen.
    fifteen.resize(fifteen.rfind(L"h15"));
    // The search text takes in the first operator's code, because a 4 followed by a line break
    // also ends the airport entry PMI;4.
    const std::wstring withoutOperators = kHeaderLists.substr(0, kHeaderLists.find(L"4\nTUI"));
    // The three texts stop inside the sixteen lines, before the operator list, and after the last
    // list but before the record count. The last one has complete lists and still counts as
    // incomplete.
    for (const std::wstring& text : {fifteen, SixteenLines() + withoutOperators, SixteenLines() + kHeaderLists}) {
        const SOffersAnswer answer = ParseOffersAnswer(CString(text), &rules, 200);
        EXPECT_TRUE(answer.headerIncomplete);
        EXPECT_TRUE(answer.records.empty());
    }
}

TEST_F(OffersAnswerTest, StatusLettersTooltipAndColourFollowTheTravelType)
{
    struct Case
    {
        unsigned flags;
        int travelType;
        const wchar_t* letters;
        const wchar_t* tooltip;
        COLORREF colour;
    };
    const COLORREF green = RGB(92, 223, 48);
    const COLORREF red = RGB(255, 51, 51);
    const COLORREF yellow = RGB(255, 247, 28);
    // Flag 0x4 means the flight is booked out, 0x8 the hotel, 0x100 on request. Package type 654
    // shows the flight letter, then the hotel letter. On request outranks booked out: 0x104 keeps
    // the X for the flight but is yellow with the request tooltip. Type 652 ignores the hotel
    // flag, 653 ignores the flight flag.
    for (const Case& c : {
             Case{0x0, 654, L"O O", L"Flug ist noch frei und Hotel ist noch frei", green},
             Case{0x8, 654, L"O X", L"Flug ist noch frei und Hotel ist ausgebucht", red},
             Case{0x4, 654, L"X O", L"Flug ist ausgebucht und Hotel ist noch frei", red},
             Case{0x100, 654, L"O ?", L"Buchung nur auf Anfrage", yellow},
             Case{0x104, 654, L"X ?", L"Buchung nur auf Anfrage", yellow},
             Case{0x4, 652, L"X", L"Flug ist ausgebucht", red},
             Case{0x8, 652, L"O", L"Flug ist noch frei", green},
             Case{0x4, 653, L"O", L"Hotel ist noch frei", green},
             Case{0x8, 655, L"X", L"Hotel ist ausgebucht", red},
         }) {
        const SOfferStatusCell cell = BuildOfferStatusCell(c.flags, c.travelType);
        EXPECT_EQ(c.letters, cell.letters.Std()) << c.flags << " " << c.travelType;
        EXPECT_EQ(c.tooltip, cell.tooltip.Std()) << c.flags << " " << c.travelType;
        EXPECT_EQ(c.colour, cell.colour) << c.flags << " " << c.travelType;
    }
}

TEST_F(OffersAnswerTest, RemarksAbbreviateTheServices)
{
    struct Case
    {
        unsigned status;
        const wchar_t* services;
        int travelType;
        const wchar_t* abbreviations;
        const wchar_t* tooltip;
        bool railAndFly;
    };
    // Status bit 0x1 gives KE and 0x2 gives FB, placed before the services. Services without a
    // short form of their own share a single ZL, so Sekt and Obst add it once. Entries that
    // exclude the transfer are dropped, whatever their letter case.
    for (const Case& c : {
             Case{0, L"inkl. Mietwagen,Transfer,Kein Transfer zum Hotel", 654, L"MW,ZL", L"inkl. Mietwagen,Transfer",
                 false},
             Case{0x3, L"", 654, L"KE,FB", L"Kinderermäßigung, Frühbucherrabatt", false},
             Case{0x1, L"Zug zum Flug,Sekt,Obst", 654, L"KE,ZzF,ZL", L"Kinderermäßigung,Zug zum Flug,Sekt,Obst", true},
             Case{0, L"ohne Transfer,TRANSFER EXKLUSIVE,transfer exclusive", 654, L"", L"", false},
             Case{0x3, L"Mietwagen,Sekt", 652, L"Mietwagen,Sekt", L"", false},
         }) {
        const SOfferRemarks remarks = BuildOfferRemarks(c.status, c.services, c.travelType);
        EXPECT_EQ(c.abbreviations, remarks.abbreviations.Std()) << c.services;
        EXPECT_EQ(c.tooltip, remarks.tooltip.Std()) << c.services;
        EXPECT_EQ(c.railAndFly, remarks.railAndFly) << c.services;
        // Type 652 passes the services text through as the abbreviations and leaves the tooltip
        // empty, so tooltip and services differ there; for the other types they must agree.
        if (c.travelType != 652) {
            EXPECT_EQ(remarks.tooltip, remarks.services);
        }
    }
}

TEST_F(OffersAnswerTest, ServiceFlagsGiveTheTransferMarkAndAddRemarks)
{
    struct Case
    {
        const wchar_t* field;
        int travelType;
        const wchar_t* services;
        const wchar_t* mark;
        const wchar_t* flagsNumber;
        const wchar_t* abbreviations;
        const wchar_t* column21;
        const wchar_t* tooltip;
    };
    // The field is hexadecimal: 200 is shown as 512 and 800 as 2048, while 0 leaves the number
    // empty. Bit 0x200 gives mark 2, as does type 653 even with field 0. Bits 0x2 and 0x1 add a
    // rail or car remark unless the services already name it. An added remark is appended to the
    // services but replaces the tooltip, so Sekt vanishes from the tooltip in the fifth case.
    for (const Case& c : {
             Case{L"0", 651, L"", L"1", L"", L"", L"", L""},
             Case{L"0", 653, L"", L"2", L"", L"", L"", L""},
             Case{L"200", 651, L"", L"2", L"512", L"", L"", L""},
             Case{L"800", 654, L"Sekt", L"1", L"2048", L"ZL", L"Sekt", L"Sekt"},
             Case{L"2", 654, L"Sekt", L"1", L"2", L"ZL,ZzF", L"Sekt,Rail && Fly inklusive (innerhalb Deutschlands)",
                 L"Rail && Fly inklusive (innerhalb Deutschlands)"},
             Case{L"2", 654, L"Zug zum Flug", L"1", L"2", L"ZzF", L"Zug zum Flug", L"Zug zum Flug"},
             Case{L"1", 654, L"", L"1", L"1", L"MW", L"Mietwagen", L"Mietwagen"},
             Case{L"1", 654, L"Mietwagen inkl.", L"1", L"1", L"MW", L"Mietwagen inkl.", L"Mietwagen inkl."},
         }) {
        // The remarks must be built before the flags are applied, because ApplyServiceFlags
        // changes them in place.
        SOfferRemarks remarks = BuildOfferRemarks(0, c.services, c.travelType);
        const SOfferTransfer transfer = ApplyServiceFlags(c.field, c.travelType, remarks);
        EXPECT_EQ(c.mark, transfer.mark.Std()) << c.field;
        EXPECT_EQ(c.flagsNumber, transfer.flagsNumber.Std()) << c.field;
        EXPECT_EQ(c.abbreviations, remarks.abbreviations.Std()) << c.field << " " << c.services;
        EXPECT_EQ(c.column21, remarks.services.Std()) << c.field << " " << c.services;
        EXPECT_EQ(c.tooltip, remarks.tooltip.Std()) << c.field << " " << c.services;
    }
    SOfferRemarks remarks;
    EXPECT_EQ(L"Transferleistung im Angebot enthalten", ApplyServiceFlags(L"0", 651, remarks).tooltip);
    EXPECT_EQ(L"Angebot ohne Transferleistung", ApplyServiceFlags(L"200", 651, remarks).tooltip);
}

TEST_F(OffersAnswerTest, PercentOutsideZeroToHundredIsShownAsHundred)
{
    struct Case
    {
        const wchar_t* line;
        int value;
        bool outOfRange;
    };
    // Values below zero also become 100, not 0. Text that is no number reads as 0 and counts as in
    // range, and a trailing carriage return is ignored.
    for (const Case& c : {Case{L"0", 0, false}, Case{L"87", 87, false}, Case{L"100", 100, false},
             Case{L"150", 100, true}, Case{L"-3", 100, true}, Case{L"x", 0, false}, Case{L"95\r", 95, false}}) {
        const SOfferPercent percent = ReadOfferPercent(c.line);
        EXPECT_EQ(c.value, percent.value) << c.line;
        EXPECT_EQ(c.outOfRange, percent.outOfRange) << c.line;
    }
}

TEST_F(OffersAnswerTest, OperatorCodeKeepsItsDashPartOnlyInMarketGb)
{
    EXPECT_EQ(L"TUI", DisplayedOperatorCode(L"TUI-X", false));
    EXPECT_EQ(L"TUI-X", DisplayedOperatorCode(L"TUI-X", true));
    EXPECT_EQ(L"FTI", DisplayedOperatorCode(L"FTI", false));
}

TEST_F(OffersAnswerTest, OfferTypeAndCodes)
{
    // Types 652 and 655 have a fixed result and ignore the letter passed in. Type 654 shows the
    // letter, except that a dash, the sign for no known letter, becomes S with its own tooltip.
    EXPECT_EQ(L"C", BuildOfferTypeCell(652, L'P').letter);
    EXPECT_EQ(L"Ferienhaus", BuildOfferTypeCell(655, L'P').tooltip);
    EXPECT_EQ(L"P", BuildOfferTypeCell(654, L'P').letter);
    EXPECT_TRUE(BuildOfferTypeCell(654, L'P').tooltip.IsEmpty());
    EXPECT_EQ(L"S", BuildOfferTypeCell(654, L'-').letter);
    EXPECT_EQ(L"Spezial", BuildOfferTypeCell(654, L'-').tooltip);

    // The service flags are the tenth field: PAUSCHAL is the third, and the seven semicolons after
    // it skip six empty ones. The carriage return must not stay on the last field.
    const SOfferCodes codes = SplitOfferCodes(L"PMI123;654;PAUSCHAL;;;;;;;A02\r");
    EXPECT_EQ(L"PMI123", codes.hotelCode);
    EXPECT_EQ(L"654", codes.travelType);
    EXPECT_EQ(L"PAUSCHAL", codes.programType);
    EXPECT_EQ(L"A02", codes.serviceFlags);
    // Without a tenth field the flags read as 0, the same as a record that sets none.
    EXPECT_EQ(L"0", SplitOfferCodes(L"PMI123;654").serviceFlags);
}

}  // namespace
