/*
 * Checks how the text of a regions answer is taken apart into records, and how a short lookup
 * answer yields a text and a number. Record and Answer build the input: a count line, some header
 * lines and twelve lines per record. ParseRegionsAnswer is then told which of two header lengths
 * to expect and how many records a page may hold. The cases cover counts that do not match the
 * records, cut texts and both kinds of line break.
 */
#include "grids/RegionsAnswer.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// One 12-line record; `id` makes each record's fields its own.
std::wstring Record(int id, const std::wstring& marker = L"0")
{
    // The id goes into the fields, so a value read from a wrong line or a neighbouring record is
    // recognised. The texts u4, u5 and u8 fill lines that no check here reads.
    const std::wstring n = std::to_wstring(id);
    return L"ref" + n + L"\n" + n + L"\ntop" + n + L"\ndest" + n + L"\nu4\nu5\nh" + n + L"\nw" + n + L"\nu8\np" + n +
        L"\nIATA" + n + L"\n" + marker + L"\n";
}

// Count, header length and number of records are set separately, so that a case can let them
// contradict each other. Record ids begin at 1.
std::wstring Answer(const std::wstring& count, int headerLines, int records)
{
    std::wstring text = count + L"\n";
    for (int i = 0; i < headerLines; ++i)
        text += L"header\n";
    for (int i = 1; i <= records; ++i)
        text += Record(i);
    return text;
}

TEST(RegionsAnswer, RecordsMapTheirLines)
{
    const SRegionsAnswer answer = ParseRegionsAnswer(CString(Answer(L"3", 4, 3)), false, 500);
    EXPECT_EQ(answer.announced, 3);
    ASSERT_EQ(answer.records.size(), 3u);
    const SRegionRecord& second = answer.records[1];
    EXPECT_EQ(second.countryRef.Std(), L"ref2");
    EXPECT_EQ(second.regionId.Std(), L"2");
    EXPECT_EQ(second.topRegion.Std(), L"top2");
    EXPECT_EQ(second.destination.Std(), L"dest2");
    EXPECT_EQ(second.hotelCount.Std(), L"h2");
    EXPECT_EQ(second.wishPercent.Std(), L"w2");
    EXPECT_EQ(second.price.Std(), L"p2");
    EXPECT_EQ(second.airport.Std(), L"IATA2");
    EXPECT_FALSE(second.marked);
    EXPECT_EQ(answer.records[2].regionId.Std(), L"3");
}

// An attribute list has eight header lines, other answers four. The number announced is kept as
// read, even if it is -1 or far too large, while the records are limited by what is present and by
// the page size.
TEST(RegionsAnswer, HeaderLengthCountAndPageBoundTheRecords)
{
    struct Case
    {
        const char* name;
        std::wstring text;
        bool attributeList;
        int pageSize;
        int announced;
        std::size_t records;
        const wchar_t* firstId;
    };
    std::wstring crlf = Answer(L"2", 4, 2);
    // The '\r' goes in at the position of the line break and pushes it one place on, so pos must
    // move by 2. Moving by 1 would find the same break again and never end.
    for (std::size_t pos = 0; (pos = crlf.find(L'\n', pos)) != std::wstring::npos; pos += 2)
        crlf.insert(pos, 1, L'\r');
    // In the second case four of the eight header lines are taken for the start of the record, so
    // its region id, the second line, reads "header".
    const Case cases[] = {
        {"eight header lines", Answer(L"3", 8, 3), true, 500, 3, 3, L"1"},
        {"eight read as four shifts the records", Answer(L"1", 8, 1), false, 500, 1, 1, L"header"},
        {"absurd count", Answer(L"1000000000", 4, 3), false, 500, 1000000000, 3, L"1"},
        {"count below the records", Answer(L"2", 4, 3), false, 500, 2, 2, L"1"},
        {"page bound", Answer(L"3", 4, 3), false, 2, 3, 2, L"1"},
        {"no result", Answer(L"0", 4, 3), false, 500, 0, 0, nullptr},
        {"minus one", Answer(L"-1", 4, 1), false, 500, -1, 0, nullptr},
        {"cancelled", L"CANCELED", false, 500, 0, 0, nullptr},
        {"server error", L"ERROR:0002", false, 500, 0, 0, nullptr},
        {"header cut short", L"3\nh\nh\n", false, 500, 3, 0, nullptr},
        {"CR LF", crlf, false, 500, 2, 2, L"1"},
    };
    for (const Case& c : cases) {
        const SRegionsAnswer answer = ParseRegionsAnswer(CString(c.text), c.attributeList, c.pageSize);
        EXPECT_EQ(answer.announced, c.announced) << c.name;
        ASSERT_EQ(answer.records.size(), c.records) << c.name;
        // A case with no records has a null firstId, as there is no first record to look at.
        if (c.firstId) {
            EXPECT_EQ(answer.records[0].regionId.Std(), c.firstId) << c.name;
        }
    }
}

// The marker must be exactly "1", so a '\r' left at its end would make this row unmarked.
TEST(RegionsAnswer, CrLfFieldsLoseTheirCarriageReturn)
{
    std::wstring text = L"1\r\nh\r\nh\r\nh\r\nh\r\n";
    for (const wchar_t* line : {L"7", L"20004", L"3", L"Spanien", L"", L"", L"12", L"85", L"", L"499", L"PMI", L"1"})
        text += std::wstring(line) + L"\r\n";
    const SRegionsAnswer answer = ParseRegionsAnswer(CString(text), false, 500);
    ASSERT_EQ(answer.records.size(), 1u);
    EXPECT_EQ(answer.records[0].regionId.Std(), L"20004");
    EXPECT_EQ(answer.records[0].airport.Std(), L"PMI");
    EXPECT_TRUE(answer.records[0].marked);
}

// The marker is compared as text and not read as a number: " 1" would be 1 as a number but marks
// nothing.
TEST(RegionsAnswer, OnlyAnExactOneMarksARow)
{
    struct Case
    {
        std::wstring line11;
        bool marked;
    };
    const Case cases[] = {{L"1", true}, {L"0", false}, {L"", false}, {L" 1", false}, {L"11", false}, {L"1 ", false}};
    for (const Case& c : cases) {
        const std::wstring text = L"1\nh\nh\nh\nh\n" + Record(1, c.line11);
        const SRegionsAnswer answer = ParseRegionsAnswer(CString(text), false, 500);
        ASSERT_EQ(answer.records.size(), 1u);
        EXPECT_EQ(answer.records[0].marked, c.marked) << "[" << c.line11 << "]";
    }
}

// The text stops within the third line of record 2, without a line break. The lines that are there
// are used, the missing ones are empty, and an empty marker means not marked.
TEST(RegionsAnswer, ShortLastRecordHasEmptyFields)
{
    const std::wstring text = L"2\nh\nh\nh\nh\n" + Record(1) + L"ref2\n2\ntop2";
    const SRegionsAnswer answer = ParseRegionsAnswer(CString(text), false, 500);
    ASSERT_EQ(answer.records.size(), 2u);
    EXPECT_EQ(answer.records[1].regionId.Std(), L"2");
    EXPECT_EQ(answer.records[1].topRegion.Std(), L"top2");
    EXPECT_EQ(answer.records[1].destination.Std(), L"");
    EXPECT_EQ(answer.records[1].airport.Std(), L"");
    EXPECT_FALSE(answer.records[1].marked);
}

// A missing second line gives 0, so the number alone does not tell it from an answer that really
// contains 0.
TEST(LookupAnswer, TextAndNumberOfTheFirstTwoLines)
{
    struct Case
    {
        const wchar_t* answer;
        const wchar_t* text;
        int number;
    };
    const Case cases[] = {
        {L"Hotel Alba\n4711\n", L"Hotel Alba", 4711},
        {L"Hotel Alba\r\n4711\r\n", L"Hotel Alba", 4711},
        {L"Unknown\n0", L"Unknown", 0},
        {L"only a name", L"only a name", 0},
        {L"", L"", 0},
    };
    for (const Case& c : cases) {
        const SLookupAnswer lookup = ParseLookupAnswer(c.answer);
        EXPECT_EQ(lookup.text.Std(), c.text) << c.answer;
        EXPECT_EQ(lookup.number, c.number) << c.answer;
    }
}

}  // namespace
